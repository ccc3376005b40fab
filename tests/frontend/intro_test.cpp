// The intro scene as shipped: the consent prompt over successive starts, the intro sequence beside
// it, the two switches of cut_Scene, the ad start-up of start_ads, and the loading panel's way to
// the menu scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/PelmoraAdsMediation.h"
#include "ads/adpater/register_adapters.h"
#include "ads/base/AdapterClasses.h"
#include "ads/base/NetworkInitialization.h"
#include "ads/base/RewardedBase.h"
#include "ads/register_types.h"
#include "ads/so/AdSequence.h"
#include "frontend/Loading.h"
#include "frontend/cut_Scene.h"
#include "frontend/register_loading.h"
#include "frontend/register_menu.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/sdk/orvix/advertisement.h"
#include "platform/sdk/simulation.h"
#include "support/ad_stand_ins.h"
#include "support/log_lines.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Pelmora::SO::AdSequence;
namespace NT = Pelmora::Base::NetworkType;

// The directory comes from the build as a macro. Apart from the first test, which loads from it
// directly, the worlds run on the copy made by TempAssets.
const fs::path shipped_assets = TRAINSIM_ASSETS_DIR;

// Parses the file anew on each call, so a caller may edit the result without affecting other
// tests. If the file cannot be opened, the parser throws on the empty input.
json shipped_intro() {
    std::ifstream in(shipped_assets / "scenes" / "Intro.json");
    return json::parse(in);
}

/// The shipped intro beside a stand-in menu, with the build order the game ships: Intro at 0 and
/// MainMenu at 1. The preferences file lives here too, so several starts share it.
struct TempAssets : support::TempAssets {
    TempAssets() : support::TempAssets("intro") {
        fs::create_directories(root / "audio");
        fs::copy_file(shipped_assets / "audio" / "clips.json", root / "audio" / "clips.json");
        write("scenes/build.json", R"({ "scenes": ["Intro", "MainMenu"] })");
        write("scenes/MainMenu.json", R"({ "objects": [ { "id": "menu", "name": "Menu Marker" } ] })");
        write("scenes/Intro.json", shipped_intro().dump());
    }
};

// Kept across scene loads: while `hold` is set, a background load started by a loading panel is
// not put in place, so a test can look at the intro after its panel has started loading.
class IntroTestHold : public engine::Component {
public:
    // Static, so a test can flip it without finding the component. It also keeps its value from
    // one world to the next, which is why SetUp sets it again.
    static inline bool hold = true;
    void update() override {
        if (!hold) return;
        // The permission is withdrawn on every frame in which a panel has an operation. Clearing
        // hold only ends this; nothing here sets the permission back to true.
        if (auto loading = world().find_object_of_type<frontend::Loading>(); loading && loading->operation)
            loading->operation->allow_scene_activation = false;
    }
    static void reflect(engine::TypeInfo<IntroTestHold>&) {}
};

// Clears the ad state that belongs to the process and not to a world. Callers drop their world
// first, because run_pending empties the queue by running what is in it.
void reset_ad_package() {
    sdk::reset();
    engine::main_thread_queue().run_pending();  // drops what the adapters of a gone world posted
    support::reset_ad_package();
}

using support::errors;

// Plays starts of the game on one set of temporary files. SetUp registers the types, loads the ad
// configuration and begins recording network calls; launch() then builds a world, and may be
// called again in the same test for the next start. The files, the configuration object and the
// recorded calls outlive a launch, while the world and the ad package state do not.
class IntroScene : public ::testing::Test {
protected:
    void SetUp() override {
        frontend::register_loading();
        frontend::register_menu();  // the camera's click sound
        Pelmora::register_types();
        engine::types().add<IntroTestHold>("IntroTestHold");
        IntroTestHold::hold = true;
        // The same object is installed on every launch, so a test can change its settings
        // beforehand and read the consent from it afterwards.
        config = AdSequence::LoadFile(shipped_assets / "resources" / "Ad Sequence.json");
        // Records each event that names an operation as network and operation, for example "admob
        // load", and skips the others. The lists are written under the mutex, and the tests take
        // the same lock to read or clear them.
        sdk::set_event_sink([this](const std::string& network, const json& details) {
            if (!details.contains("op")) return;
            std::lock_guard lock(ops_mutex);
            ops.push_back(network + " " + details["op"].get<std::string>());
            if (network == "admob" && details.contains("extras")) admob_extras.push_back(details["extras"]);
        });
    }
    void TearDown() override {
        world.reset();
        reset_ad_package();
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed.
        sdk::set_event_sink({});
        AdSequence::SetInstance(nullptr);
    }

    /// A start of the game: a fresh process state and world on the same preferences file, the
    /// intro built from `scene` (the shipped one by default), no frame stepped yet.
    void launch(const json& scene = nullptr) {
        // The old world goes before the ad state is reset. The adapters and the configuration must
        // be in place before the scene is loaded, since in the Auto mode the ad service is already
        // initialised when launch() returns, without a frame having been stepped.
        world.reset();
        reset_ad_package();
        sdk::set_time_scale(0);
        Pelmora::Adpater::register_adapters();
        AdSequence::SetInstance(config);
        engine::WorldOptions options;
        options.assets = assets.root;
        // The path is the same for every launch of a test, and this is how an answer given in one
        // start reaches the next.
        options.prefs_file = assets.root / "prefs.sqlite3";
        world = std::make_unique<engine::World>(options);
        // Emptied just before the scene is loaded, so lines counted later belong to this start
        // only.
        engine::log().clear();
        if (scene.is_null())
            ASSERT_TRUE(world->scenes().load_now("Intro"));
        else
            ASSERT_TRUE(world->scenes().load_data(engine::SceneData{"Intro", "Intro.json", scene}));
        // The holder is added before the first frame, so it is there before a panel can begin
        // loading.
        auto holder = world->create_object("Hold");
        world->dont_destroy_on_load(*holder);
        holder->add_component<IntroTestHold>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(1.0f / 60);
    }
    // Gives the simulated networks, the game and background work a turn each round until the
    // condition holds. It stops after 2000 rounds, which is at least two seconds of real sleeping.
    // The condition is asked once more at the end, so one that came true in the last round still
    // counts, and false means the wait ran out.
    bool step_until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            (void)sdk::drain(std::chrono::seconds(2));
            world->step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    [[nodiscard]] engine::Ref<engine::GameObject> object(const char* path) const { return world->find_path(path); }
    // Looks at the object's own switch, not at its parents. A path that leads nowhere reads as
    // inactive.
    [[nodiscard]] bool active(const char* path) const {
        auto o = object(path);
        return o && o->active_self();
    }
    [[nodiscard]] engine::Ref<frontend::Loading> loading() const {
        // Works while the panel is inactive too, which the tests need to check that nothing loads
        // behind the prompt. The panel itself must exist in the scene.
        return object("Panels/loading_panel")->get_component<frontend::Loading>();
    }
    // This and loading_shown each want one panel on and the other off, so both are false when
    // neither panel is open.
    [[nodiscard]] bool prompt_shown() const { return active("Panels/gdpr_panel") && !active("Panels/loading_panel"); }
    [[nodiscard]] bool loading_shown() const { return !active("Panels/gdpr_panel") && active("Panels/loading_panel"); }
    // Presses the object through the interface, where an empty string means the press was
    // accepted, and then steps one frame. A failed assertion leaves only this helper, so the
    // calling test carries on.
    void click(const char* path) {
        auto o = object(path);
        ASSERT_TRUE(o) << path;
        ASSERT_EQ(world->ui().click(*o), "");
        frames(1);
    }
    /// Lets a held load through and waits for the menu scene.
    void expect_menu_reached() {
        // The hold is lifted for this one load and set again below, so that a second launch in the
        // same test is held as well.
        IntroTestHold::hold = false;
        ASSERT_TRUE(step_until([&] { return world->scenes().active_name() == "MainMenu"; }));
        EXPECT_TRUE(object("Menu Marker"));
        IntroTestHold::hold = true;
    }
    [[nodiscard]] std::vector<std::string> ops_so_far() {
        std::lock_guard lock(ops_mutex);
        return ops;
    }

    support::QuietLog quiet_log;
    TempAssets assets;
    std::shared_ptr<AdSequence> config;
    std::unique_ptr<engine::World> world;
    std::mutex ops_mutex;
    std::vector<std::string> ops;    // every call the game made into a network simulator
    std::vector<json> admob_extras;  // the extras of every AdMob request
};

TEST_F(IntroScene, LoadsFromTheShippedAssetsWiredToTheMenuAtBuildIndexOne) {
    reset_ad_package();
    Pelmora::Adpater::register_adapters();
    AdSequence::SetInstance(config);
    engine::WorldOptions options;
    options.assets = shipped_assets;
    world = std::make_unique<engine::World>(options);
    // The check of the scene file returns its complaints as a list, which must be empty before the
    // scene is loaded for real.
    EXPECT_EQ(engine::SceneBuilder(*world).lint(engine::parse_scene_file(shipped_assets / "scenes" / "Intro.json", "Intro")),
              std::vector<std::string>{});
    ASSERT_TRUE(world->scenes().load_now("Intro")) << (errors().empty() ? "" : errors().back());

    EXPECT_TRUE(object("Pelmora Ads")->get_component<Pelmora::PelmoraAdsMediation>());
    auto cut = world->find_object_of_type<frontend::cut_Scene>();
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->is_cut_scen);
    EXPECT_TRUE(cut->is_gdpr_consent);
    // Comparing the pointers shows that the fields refer to these very objects and not merely to
    // some object that was found.
    EXPECT_EQ(cut->gdpr_panel.get(), object("Panels/gdpr_panel").get());
    EXPECT_EQ(cut->loading_panel.get(), object("Panels/loading_panel").get());
    EXPECT_EQ(cut->Canvas.get(), object("Canvas").get());
    EXPECT_EQ(loading()->scen_index, 1);
    EXPECT_FLOAT_EQ(loading()->waitTime, 5);
    EXPECT_TRUE(object("Panels/gdpr_panel/Yes"));
    EXPECT_TRUE(object("Panels/gdpr_panel/No"));
    EXPECT_TRUE(world->find_with_tag("MainCamera"));
}

// An answer on the first start, and what the next start shows.
struct ConsentCase {
    const char* name;
    const char* button;  // the button pressed, or null for a direct call with `value`
    // Used only when button is null. For the two real buttons it just repeats what they stand for.
    int value;
    int stored;              // "GDPR_CONSENT" after the answer
    bool asked_again;        // the next start shows the prompt
    NT::Consent answered;    // the ad service's consent after the answer
    NT::Consent next_start;  // the consent the networks are initialised with at the next start
};

// GoogleTest calls this to print a parameter, so a failure shows the name of the case and not the
// raw bytes of the struct.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class IntroConsent : public IntroScene, public ::testing::WithParamInterface<ConsentCase> {};

// Plays two starts on the same preferences. The first frame already stores 1, so only the answer
// No, which stores 0, can be told from no answer at all. That is why No goes straight to loading
// next time, while Yes leaves 1 and is asked again, with the consent back at Default.
TEST_P(IntroConsent, TheAnswerDecidesWhetherTheNextStartAsks) {
    const auto& c = GetParam();
    launch();
    EXPECT_FALSE(world->prefs().has_key("GDPR_CONSENT"));
    frames(1);
    // The fallback of -1 is neither of the stored values, so a missing key cannot pass for an
    // answer.
    EXPECT_EQ(world->prefs().get_int("GDPR_CONSENT", -1), 1) << "written before it is read";
    EXPECT_TRUE(prompt_shown());
    EXPECT_TRUE(active("fireball")) << "the prompt comes in the same frame as the intro";
    EXPECT_FALSE(loading()->operation) << "nothing loads while the prompt waits";

    if (c.button)
        click(c.button);
    else
        world->find_object_of_type<frontend::cut_Scene>()->gdpr_btn_yes_no(c.value);
    EXPECT_EQ(world->prefs().get_int("GDPR_CONSENT", -1), c.stored);
    EXPECT_EQ(config->consent, c.answered);
    // In the case without a button no frame has been stepped since the call, so the panels must
    // have been switched and the loading begun within the call itself.
    EXPECT_TRUE(loading_shown());
    ASSERT_TRUE(loading()->operation) << "the panel began loading";
    expect_menu_reached();

    {
        std::lock_guard lock(ops_mutex);
        // Drops the requests of the first start, so the loop further down judges only those made
        // with the consent of the second.
        admob_extras.clear();
    }
    launch();
    EXPECT_EQ(config->consent, c.next_start) << "applied before the networks were initialised";
    frames(1);
    // Waits for the simulated networks to finish their work before the recorded requests are
    // examined.
    ASSERT_TRUE(sdk::drain(std::chrono::seconds(5)));
    {
        std::lock_guard lock(ops_mutex);
        ASSERT_FALSE(admob_extras.empty());
        // The key must be present in every request when consent is Revoked and absent from every
        // one otherwise, so Granted and Default look the same here.
        for (const auto& extras : admob_extras) EXPECT_EQ(extras.contains("npa"), c.next_start == NT::Consent::Revoked) << extras.dump();
    }
    const auto orvix = sdk::orvix::Advertisement::last_meta_data();
    if (c.next_start == NT::Consent::Revoked) {
        EXPECT_EQ(orvix.values().at("consent"), "false");
    }
    EXPECT_EQ(world->prefs().get_int("GDPR_CONSENT", -1), c.stored) << "the answer is kept";
    if (c.asked_again) {
        EXPECT_TRUE(prompt_shown());
        EXPECT_FALSE(loading()->operation);
    } else {
        EXPECT_TRUE(loading_shown()) << "straight to the loading panel";
        ASSERT_TRUE(loading()->operation);
        expect_menu_reached();
    }
}

INSTANTIATE_TEST_SUITE_P(
    IntroAnswers, IntroConsent,
    ::testing::Values(ConsentCase{"No", "Panels/gdpr_panel/No", 0, 0, false, NT::Consent::Revoked, NT::Consent::Revoked},
                      ConsentCase{"Yes", "Panels/gdpr_panel/Yes", 1, 1, true, NT::Consent::Granted, NT::Consent::Default},
                      ConsentCase{"OtherValue", nullptr, 2, 1, true, NT::Consent::Default, NT::Consent::Default}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroScene, TheIntroSequenceRunsOnGameTimeBesideThePrompt) {
    launch();
    // Starts with game time stopped, as an earlier scene might leave it. The intro has to set the
    // scale back to 1 in its first frame, or the timed steps below would never come.
    world->time().set_time_scale(0);
    frames(1);
    EXPECT_EQ(world->time().time_scale(), 1);
    EXPECT_TRUE(active("fireball"));
    EXPECT_FALSE(active("NuclearAttack"));
    EXPECT_TRUE(active("Directional Light"));

    // Five seconds are 300 frames at this step, and the two extra frames allow for rounding and
    // for the frame in which the step is carried out.
    frames(5 * 60 + 2);
    EXPECT_TRUE(active("NuclearAttack"));
    EXPECT_FALSE(active("Directional Light"));
    EXPECT_FALSE(active("Canvas"));

    const float next_level_time = world->find_object_of_type<frontend::cut_Scene>()->nextLevelTime;
    // Turns the scene's own delay into frames in the same way; a delay of 2.5 would give 150 + 2 =
    // 152.
    frames(static_cast<int>(next_level_time * 60) + 2);
    EXPECT_TRUE(active("Canvas"));
    EXPECT_TRUE(prompt_shown()) << "the prompt still waits for its answer";
}

TEST_F(IntroScene, NextLevelLoadsTheMenuByNameAtTheEndOfTheFrame) {
    launch();
    frames(1);
    // The call only requests the load: the active scene is still the intro right after it and
    // changes during the next frame. The hold does not get in the way, as it touches only the
    // operation of a loading panel.
    world->find_object_of_type<frontend::cut_Scene>()->Next_Level();
    EXPECT_EQ(world->scenes().active_name(), "Intro");
    frames(1);
    EXPECT_EQ(world->scenes().active_name(), "MainMenu");
    EXPECT_TRUE(object("Menu Marker"));
}

struct SwitchCase {
    const char* name;
    bool is_cut_scen;
    bool is_gdpr_consent;
};

class IntroSwitches : public IntroScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(IntroSwitches, EachSwitchLeavesTheOtherHalfAlone) {
    const auto& c = GetParam();
    json scene = shipped_intro();
    // The loops take references, so the edits land in the scene that is passed to launch. Objects
    // without components are skipped.
    for (auto& o : scene["objects"]) {
        if (!o.contains("components")) continue;
        for (auto& comp : o["components"])
            if (comp["type"] == "cut_Scene") {
                comp["fields"]["is_cut_scen"] = c.is_cut_scen;
                comp["fields"]["is_gdpr_consent"] = c.is_gdpr_consent;
            }
    }
    launch(scene);
    // Ten seconds of game time, enough for the sequence to get as far as showing the canvas when
    // it is switched on.
    frames(10 * 60);

    EXPECT_EQ(active("fireball"), c.is_cut_scen);
    EXPECT_EQ(active("NuclearAttack"), c.is_cut_scen);
    // The sequence is what turns the light off and later the canvas on. Without it the light stays
    // on and the canvas stays hidden.
    EXPECT_EQ(active("Directional Light"), !c.is_cut_scen);
    EXPECT_EQ(active("Canvas"), c.is_cut_scen);
    if (c.is_gdpr_consent) {
        EXPECT_TRUE(prompt_shown());
        EXPECT_TRUE(world->prefs().has_key("GDPR_CONSENT"));
    } else {
        EXPECT_FALSE(active("Panels/gdpr_panel")) << "both panels stay as the scene set them";
        EXPECT_FALSE(active("Panels/loading_panel"));
        // The first frame writes this key only when the consent half is on, so its absence shows
        // that half never ran.
        EXPECT_FALSE(world->prefs().has_key("GDPR_CONSENT"));
    }
    // The menu is not reached in either case: the prompt waits for an answer, or no loading panel
    // was opened.
    EXPECT_EQ(world->scenes().active_name(), "Intro");
}

INSTANTIATE_TEST_SUITE_P(IntroFlags, IntroSwitches,
                         ::testing::Values(SwitchCase{"NoCutScene", false, true}, SwitchCase{"NoConsentPrompt", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// start_ads on the service of the intro: its Initialize, then its LoadAds, in both start modes.
struct AdStartCase {
    const char* name;
    NT::InitializiationType init;
    int repeated_initialisations;  // "Pelmora is already initialized" lines
};

class IntroAds : public IntroScene, public ::testing::WithParamInterface<AdStartCase> {};

// In Auto mode loading the scene initialises the service, so the Initialize of start_ads in the
// first frame is a repeat and logs one line. In OnDemand mode that call is the first one and logs
// none. Both modes must go on to request ads.
TEST_P(IntroAds, StartAdsInitialisesAndThenLoads) {
    const auto& c = GetParam();
    // Has to be set before launch(), because the mode already takes effect while the scene is
    // loading.
    config->Init = c.init;
    launch();
    auto service = Pelmora::PelmoraAdsMediation::Instance;
    ASSERT_TRUE(service);
    EXPECT_EQ(service->IsInitialized(), c.init == NT::InitializiationType::Auto);
    // Calls recorded up to here came from the launch. Counting from this index leaves only those
    // recorded since, and the space in " load" makes the whole operation name match, so "admob
    // load" counts and a name merely ending in those letters does not.
    const auto before = ops_so_far().size();

    frames(1);
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(engine::log().count("Pelmora is already initialized"), c.repeated_initialisations);
    const auto all = ops_so_far();
    int loads = 0;
    for (auto i = before; i < all.size(); ++i)
        if (all[i].ends_with(" load")) ++loads;
    EXPECT_GT(loads, 0) << "LoadAds went on after Initialize";
    EXPECT_FALSE(engine::log().contains("Pelmora is not Initialize"));
}

INSTANTIATE_TEST_SUITE_P(IntroAdModes, IntroAds,
                         ::testing::Values(AdStartCase{"Auto", NT::InitializiationType::Auto, 1},
                                           AdStartCase{"OnDemand", NT::InitializiationType::OnDemad, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
