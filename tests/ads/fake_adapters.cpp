#include "fake_adapters.h"

#include "ads/base/AdapterClasses.h"

namespace fakes {

namespace {

// The map shares ownership with the adapters, so a State stays readable after its adapter is
// destroyed, until it is replaced or the map is cleared.
std::map<int, std::shared_ptr<State>>& states() {
    static std::map<int, std::shared_ptr<State>> map;
    return map;
}

std::shared_ptr<State> make_state(int number) {
    auto s = std::make_shared<State>();
    s->number = number;
    // A later adapter with the same number takes over the entry. The earlier one keeps its own
    // State, but state() and set_ready() no longer reach it.
    states()[number] = s;
    return s;
}

void note(const std::string& what, int number) { journal().push_back(what + " " + std::to_string(number)); }

void init(State& s, const std::string& id, const std::string& appId, Consent consent) {
    // Repeats are counted and not refused, so a test can detect a second initialisation; the other
    // fields hold the values of the latest call.
    ++s.initializations;
    s.id = id;
    s.appId = appId;
    s.consent = consent;
    note("init", s.number);
}

template <class T>
void add(const char* name, int number) {
    // No adapter or State exists until the factory runs. `name` is captured as a bare pointer,
    // which works because the callers pass string literals.
    Pelmora::Base::AdapterClasses::add(name, [name, number] {
        created().push_back(name);
        return std::static_pointer_cast<Pelmora::Base::AdNetworkAdapter>(std::make_shared<T>(number));
    });
}

}  // namespace

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

std::vector<std::string>& created() {
    static std::vector<std::string> c;
    return c;
}

State* state(int number) {
    auto it = states().find(number);
    return it == states().end() ? nullptr : it->second.get();
}

void set_ready(int number, bool ready) {
    // Before the adapter is created there is no State and the call does nothing, so readiness has
    // to be set after creation.
    if (State* s = state(number)) s->ready = ready;
}

Interstitial::Interstitial(int number) : s(make_state(number)) {}
void Interstitial::Initialize(const std::string& id, const std::string& appId, Consent consent) { init(*s, id, appId, consent); }
// Loading does not make the ad ready; only set_ready() does.
void Interstitial::LoadAd() { note("load", s->number); }
void Interstitial::ShowAd() {
    // An ad that is not ready leaves no journal entry, and showing uses readiness up. After
    // set_ready(2, true), two calls write "show 2" once.
    if (!s->ready) return;
    s->ready = false;
    note("show", s->number);
}
bool Interstitial::isAdLoaded() {
    // The question itself is recorded, so tests can check the order in which networks were asked.
    note("ready?", s->number);
    return s->ready;
}

Rewarded::Rewarded(int number) : s(make_state(number)) {}
void Rewarded::Initialize(const std::string& id, const std::string& appId, Consent consent) { init(*s, id, appId, consent); }
void Rewarded::LoadAd() { note("load", s->number); }
// Follows the same single-use rule as the interstitial. No completion event is raised here, so a
// test that needs a reward has to raise it itself.
void Rewarded::ShowAd() {
    if (!s->ready) return;
    s->ready = false;
    note("show", s->number);
}
bool Rewarded::isAdLoaded() {
    note("ready?", s->number);
    return s->ready;
}

Banner::Banner(int number) : s(make_state(number)) {}
void Banner::Initialize(const std::string& id, const std::string& appId, Consent consent) { init(*s, id, appId, consent); }
void Banner::LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) {
    // Size and position are written as their enum numbers, so renumbering those enums changes the
    // text that tests expect.
    journal().push_back("banner " + std::to_string(s->number) + " " + std::to_string(static_cast<int>(bannerSize)) + " " +
                        std::to_string(static_cast<int>(bannerPosition)));
}
void Banner::HideAd() { note("hide", s->number); }

Native::Native(int number) : s(make_state(number)) {}
void Native::Initialize(const std::string& id, const std::string& appId, Consent consent) { init(*s, id, appId, consent); }
void Native::LoadAd(engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon, engine::Ref<engine::RawImage>,
                    engine::Ref<engine::Text> adHeadline, engine::Ref<engine::Text>) {
    note("native", s->number);
    // The panel is kept so that HideAd() can switch it off later. Each target that gets written is
    // optional, and the two unnamed ones are left alone.
    panel = registerObject;
    if (adIcon) adIcon->texture.name = "native_icon";
    if (adHeadline) adHeadline->text = "headline";
    if (registerObject) registerObject->set_active(true);
}
void Native::HideAd() {
    note("hide", s->number);
    // Before the first LoadAd() there is no panel, and only the journal entry is made.
    if (panel) panel->set_active(false);
}

void register_all() {
    journal().clear();
    created().clear();
    states().clear();
    // The numbers must equal the package's ad type values, because tests look states up by them:
    // interstitials from 0, rewarded from 10, banners from 20 and native at 30.
    add<Interstitial>("Pelmora.Adpater.Admob.AdmobInterstitial", 0);
    add<Interstitial>("Pelmora.Adpater.OrvixAds.OrvixInterstitial", 1);
    add<Interstitial>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkInterstitial", 2);
    add<Rewarded>("Pelmora.Adpater.Admob.AdmobRewarded", 10);
    add<Rewarded>("Pelmora.Adpater.OrvixAds.OrvixRewarded", 11);
    add<Rewarded>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkRewarded", 12);
    add<Banner>("Pelmora.Adpater.Admob.AdmobBanner", 20);
    add<Banner>("Pelmora.Adpater.OrvixAds.OrvixBanner", 21);
    add<Banner>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkBanner", 22);
    add<Native>("Pelmora.Adpater.Admob.AdmobNativeAd", 30);
}

}  // namespace fakes
