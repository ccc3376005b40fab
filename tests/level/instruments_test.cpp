// The driving instruments and the level's report, against a small level: a train whose front
// marker is placed by hand (no collider, so the zones themselves never react), a stop zone, a
// speed board, a junction and a signal laid along +z, and the HUD's outcome panels and timer text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/driving_instruments.h"
#include "level/hand_layout.h"
#include "level/hint_column.h"
#include "level/ingamegui.h"
#include "level/level_report.h"
#include "level/look_ahead.h"
#include "level/other_game_controler.h"
#include "level/register_hazards.h"
#include "level/register_hud.h"
#include "level/register_instruments.h"
#include "level/register_stations.h"
#include "level/register_types.h"
#include "level/run_recorder.h"
#include "level/speed_board.h"
#include "level/stationEntryExit.h"
#include "level/stop_timer.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/preferences.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"
#include "platform/rail/register_types.h"
#include "platform/rail/train_controller.h"
#include "state/pref_keys.h"
#include "state/run_records.h"
#include "state/session_flags.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using GC = state::GameController_flags;

class Instruments : public testing::Test {
protected:
    void SetUp() override {
        rail::register_types();
        level::register_types();
        level::register_hud();
        level::register_stations();
        level::register_hazards();
        level::register_instruments();
        engine::log().set_terminal(false);
        engine::log().clear();
        // These flags are statics that outlive a test's world, so a value left by one test would
        // leak into the next. They are cleared before the level is built and again in TearDown.
        GC::is_passenger_pick = false;
        state::ingamegui_flags::is_stop = false;

        train = world.create_object("Train");
        train->set_tag("Player");
        controller = train->add_component<rail::TrainController>();
        controller->set_enabled(false);  // speeds are set by hand
        // The maximum is in km/h, while the controller's speed is in metres per second. It is the
        // limit shown until a board has been passed.
        controller->max_speed = 60;
        front = world.create_object("Front Marker", train.get());
        front->set_tag("font");
        body = world.create_object("Body", train.get());
        body->set_tag("explodable");
        // The crash tests switch this shape off to play a train that has broken apart.
        body->add_component<engine::Shape>();

        auto hud_object = world.create_object("HUD");
        hud_object->set_tag("ingamegui");
        hud = hud_object->add_component<level::ingamegui>();
        hud->set_enabled(false);  // only its panels and the timer are read here; its start step is tested elsewhere
        for (auto* field : {&hud->fail_panel, &hud->success_panel, &hud->ingame_panel})
            *field = world.create_object("Panel", hud_object.get());
        // Both outcome panels start hidden, because showing one of them is how a test ends the
        // run.
        hud->fail_panel->set_active(false);
        hud->success_panel->set_active(false);
        hud->timeText = world.create_object("Timer Text")->add_component<engine::Text>();
        // The left guide tells which branch is routed: active reads as left, inactive as right.
        // Objects are created active, so the level begins routed left.
        left_guide = world.create_object("Left Guide");
        hud->left_track = {left_guide};
        hud->right_track = {world.create_object("Right Guide")};

        // A boarding stop. Its middle is at z 220, the point from which the tests' stopping
        // offsets are measured.
        stop = zone("Station 1 Stop", 200, 40)->add_component<level::stationEntryExit>();
        stop->stay_point = stop->is_start_point = true;
        stop->stop_passengers = world.create_object("Passengers");
        board = zone("Speed Sign Zone", 100, 10)->add_component<level::speed_board>();
        board->limit_kmh = 30;
        // Only the right flag is set, so right is the safe side and the routing the level begins
        // with is the wrong one here.
        junction = zone("Junction Zone", 400, 10)->add_component<level::stationEntryExit>();
        junction->is_change_track = true;
        junction->is_right_track = true;
        auto post = world.create_object("Signal");
        signal = zone("Signal Zone", 600, 10)->add_component<level::other_game_controler>();
        signal->siganal = post->add_component<engine::Animator>();
        // Before the first zone, so that a test does not begin inside one.
        place_front(-100);
    }
    void TearDown() override {
        GC::is_passenger_pick = false;
        state::ingamegui_flags::is_stop = false;
    }

    // Takes the near edge and the length and centres the object between the ends: a start of 200
    // and a length of 40 put it at z 220, with the box reaching 20 to each side.
    Ref<GameObject> zone(const std::string& name, float z_start, float length) {
        auto o = world.create_object(name);
        o->transform().set_position({0, 0, z_start + length / 2});
        o->add_component<engine::BoxCollider>()->size = {10, 4, length};
        return o;
    }
    void place_front(float z) { front->transform().set_position({0, 1, z}); }
    // A frame is 1/60 s, so 60 frames make a second and the expected times in the tests can be
    // counted off in frames.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    Ref<engine::Text> text(const std::string& name) { return world.create_object(name)->add_component<engine::Text>(); }
    Ref<GameObject> widget(const std::string& name, float w, float h, GameObject* parent = nullptr) {
        auto o = world.create_object(name, parent);
        o->add_component<engine::RectTransform>()->size = {w, h};
        return o;
    }

    // Members are destroyed in reverse order, so with the world declared first the references
    // below are released while it still exists.
    engine::World world;
    Ref<GameObject> train, front, body, left_guide;
    Ref<rail::TrainController> controller;
    Ref<level::ingamegui> hud;
    Ref<level::stationEntryExit> stop, junction;
    Ref<level::speed_board> board;
    Ref<level::other_game_controler> signal;
};

// Follows one timer through a boarding stop and then a drop stop. The panel and the HUD's is_stop
// are checked together, because both have to change in the same frame.
TEST_F(Instruments, StopTimerCountsAStopDownAndHidesOutsideIt) {
    auto host = world.create_object("Stop Timer");
    auto panel = world.create_object("Timer Panel");
    auto timer = host->add_component<level::stop_timer>();
    timer->timer_panel = panel;
    // The panel was created active, so finding it hidden shows that the timer itself hides it
    // while the front is outside the zone.
    frame(2);
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(hud->is_stop);

    place_front(210);
    frame();
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(hud->is_stop);
    EXPECT_EQ(hud->timeText->text, "00:07");
    // 180 frames are 3 s, which takes the text from 00:07 to 00:04.
    frame(180);
    EXPECT_EQ(hud->timeText->text, "00:04");

    GC::is_passenger_pick = true;  // boarding done: the stop is over, though the train still stands there
    frame();
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(hud->is_stop);
    GC::is_passenger_pick = false;  // cleared as the train leaves; still inside, it is not timed again
    frame();
    EXPECT_FALSE(panel->active_self());

    // Leaving the zone is what lets the next entry be timed again. The stop changes its role while
    // the front is outside, so the second entry is read as a drop stop from its first frame.
    place_front(-100);
    frame();
    stop->is_start_point = false;
    stop->is_drop_point = true;
    place_front(205);
    frame();
    EXPECT_EQ(hud->timeText->text, "00:04") << "a drop station counts down to the win";
    place_front(260);  // out of the zone before the end
    frame();
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(engine::log().texts(engine::LogLevel::error), std::vector<std::string>{});
}

// Checks the gauges in two states: before a board with the engine off, then past the board, over
// its limit, in reverse and braking.
TEST_F(Instruments, SpeedometerShowsSpeedLimitAndControls) {
    auto host = world.create_object("Instruments");
    auto gauges = widget("Gauges", 500, 200);
    auto bar_object = widget("Speed Bar", 400, 20, gauges.get());
    auto mark = widget("Limit Mark", 4, 30, gauges.get());
    auto gauge = host->add_component<level::driving_instruments>();
    gauge->speed_text = text("Speed");
    gauge->speed_bar = bar_object->add_component<engine::Image>();
    gauge->limit_mark = mark;
    gauge->limit_text = text("Limit");
    gauge->throttle_text = text("Throttle");
    gauge->brake_text = text("Brake");
    gauge->engine_text = text("Engine");
    gauge->time_text = text("Time");
    gauge->speed_hint = text("Speed Hint");
    // The bar's full scale, to which both the fill and the place of the limit mark are scaled.
    gauge->gauge_kmh = 120;
    // 50 / 3.6 is about 13.9 m/s, which the gauge turns back into 50 km/h. On a scale of 120 that
    // fills the bar to about 0.42.
    controller->speed = 50 / 3.6f;
    // The sign gives the direction and the size gives the percentage: 0.5 reads FORWARD 50%, and
    // the -1 set later reads REVERSE 100%.
    controller->acceleration = 0.5f;
    frame();
    EXPECT_EQ(gauge->speed_text->text, "50");
    EXPECT_EQ(gauge->limit_text->text, "LIMIT 60") << "before any board the train's own maximum holds";
    EXPECT_EQ(gauge->throttle_text->text, "FORWARD 50%");
    EXPECT_EQ(gauge->brake_text->text, "BRAKE OFF");
    EXPECT_EQ(gauge->engine_text->text, "ENGINE OFF");
    EXPECT_FLOAT_EQ(gauge->speed_bar->fill_amount(), 50.0f / 120);
    EXPECT_FLOAT_EQ(mark->get_component<engine::RectTransform>()->position.x, 0) << "60 of 120 km/h is the bar's middle";

    // One frame on the board has to be enough to take its limit. At 150 the front is outside the
    // board's box, so a limit that held only inside the box would fall back to 60.
    place_front(105);  // on the board
    controller->acceleration = -1;
    controller->brake = 1;
    controller->engine_on = true;
    frame();
    place_front(150);  // past it, the limit stays
    frame(59);
    EXPECT_EQ(gauge->limit_text->text, "LIMIT 30");
    EXPECT_EQ(gauge->speed_hint->text, "SPEED LIMIT 30 km/h") << "the hint names the board's own limit";
    // The mark is placed from the middle of the 400 px bar: (30 / 120 - 0.5) * 400 = -100.
    EXPECT_FLOAT_EQ(mark->get_component<engine::RectTransform>()->position.x, -100);
    // The speed is still 50 km/h; it is the limit that dropped below it.
    EXPECT_EQ(gauge->speed_text->color, gauge->over_limit_color);
    EXPECT_EQ(gauge->throttle_text->text, "REVERSE 100%");
    EXPECT_EQ(gauge->brake_text->text, "BRAKE 100%");
    EXPECT_EQ(gauge->engine_text->text, "ENGINE ON");
    // 1 + 1 + 59 frames have been stepped, just over a second.
    EXPECT_EQ(gauge->time_text->text, "00:01");
}

// Moves the front through the level and checks that each line names the next zone of its kind
// still ahead, with distances measured to the near edge of the zone.
TEST_F(Instruments, LookAheadNamesTheNextOfEachKind) {
    auto host = world.create_object("Look Ahead");
    auto strip = widget("Strip", 600, 20);
    auto strip_zone = widget("Zone", 1, 20, strip.get());
    auto ahead = host->add_component<level::look_ahead>();
    ahead->station_text = text("Station");
    ahead->strip = strip;
    ahead->strip_zone = strip_zone;
    ahead->limit_text = text("Limit");
    ahead->junction_text = text("Junction");
    ahead->signal_text = text("Signal");
    ahead->left_guides = left_guide;
    ahead->strip_metres = 300;
    place_front(0);
    frame();
    EXPECT_EQ(ahead->station_text->text, "STATION STOP IN 200 m");
    // 200..240 m of a 300 m strip 600 px wide, centred on the strip.
    EXPECT_NEAR(strip_zone->get_component<engine::RectTransform>()->size.x, 80, 0.01f);
    // At 2 px per metre the zone runs from 400 to 480 px along the strip. Its middle, 440, lies
    // 140 px to the right of the strip's own middle at 300.
    EXPECT_NEAR(strip_zone->get_component<engine::RectTransform>()->position.x, 140, 0.01f);
    EXPECT_EQ(ahead->limit_text->text, "30 km/h IN 100 m");
    EXPECT_EQ(ahead->junction_text->text, "JUNCTION IN 400 m: CHOOSE RIGHT") << "the left branch is routed, the right is safe";
    // The signal reads CAUTION while its animator is off and CLEAR once it is on, so enabling the
    // animator below is all that changes the wording.
    EXPECT_EQ(ahead->signal_text->text, "SIGNAL 600 m: CAUTION");

    // With the left guide off the right branch counts as routed. As that is the safe side, the
    // advice to choose becomes a confirmation.
    left_guide->set_active(false);
    signal->siganal->set_enabled(true);
    // 215 is inside the stop and 5 m short of its middle at 220. The junction is then 400 - 215 =
    // 185 m away and the signal 600 - 215 = 385 m.
    place_front(215);
    frame();
    EXPECT_EQ(ahead->station_text->text, "IN THE STOP ZONE: 5 m TO ITS MIDDLE");
    EXPECT_FALSE(ahead->limit_text->game_object().active_self()) << "no board left ahead";
    EXPECT_EQ(ahead->junction_text->text, "JUNCTION IN 185 m: RIGHT SET");
    EXPECT_EQ(ahead->signal_text->text, "SIGNAL 385 m: CLEAR");
    place_front(228);
    frame();
    EXPECT_EQ(ahead->station_text->text, "IN THE STOP ZONE: 8 m PAST ITS MIDDLE");
    // Beyond the last zone, so there is no stop left to draw and the strip's zone must be hidden
    // as well.
    place_front(700);
    frame();
    EXPECT_EQ(ahead->station_text->text, "NO MORE STATIONS");
    EXPECT_FALSE(strip_zone->active_self());
}

// Checks the layout in numbers. Each hint is placed by its middle, y grows downwards from the
// column's top, and the background is fitted round the hints that are shown.
TEST_F(Instruments, HintColumnStacksTheShownHintsOverOneBackground) {
    auto column = world.create_object("Column")->add_component<level::hint_column>();
    auto background = widget("Background", 1, 1);
    std::vector<Ref<GameObject>> hints{widget("A", 600, 50), widget("B", 600, 40), widget("C", 700, 60)};
    column->hints = {hints[0], hints[1], hints[2]};
    column->background = background;
    column->top = -200;
    column->spacing = 10;
    column->padding = 5;
    for (auto& h : hints) h->set_active(false);
    frame();
    EXPECT_FALSE(background->active_self());

    hints[0]->set_active(true);
    hints[2]->set_active(true);
    frame();
    // A starts at the top, -200, and is 50 high, so its middle is at -175. C starts 10 below A's
    // lower edge, at -140, and with a height of 60 has its middle at -110.
    EXPECT_FLOAT_EQ(hints[0]->get_component<engine::RectTransform>()->position.y, -175);
    EXPECT_FLOAT_EQ(hints[2]->get_component<engine::RectTransform>()->position.y, -110) << "right below the first, not over it";
    auto b = background->get_component<engine::RectTransform>();
    EXPECT_TRUE(background->active_self());
    // The width is that of the widest shown hint, 700, plus a padding of 5 on each side. The
    // height is 50 + 10 + 60 plus the same padding, 130, which reaches from -205 to -75 with its
    // middle at -140.
    EXPECT_FLOAT_EQ(b->size.x, 710);
    EXPECT_FLOAT_EQ(b->size.y, 130);
    EXPECT_FLOAT_EQ(b->position.y, -140);

    hints[1]->set_active(true);
    frame();
    EXPECT_FLOAT_EQ(hints[1]->get_component<engine::RectTransform>()->position.y, -180) << "the newest hint on top";
    // B takes the top with a height of 40 and pushes A down by that and the spacing of 10, from
    // -175 to -125.
    EXPECT_FLOAT_EQ(hints[0]->get_component<engine::RectTransform>()->position.y, -125);

    // B and A fill the two places, and C, which shared its first frame with A but comes later in
    // the list, is the one left out. The background shrinks to 40 + 10 + 50 + 10 = 110.
    column->max_shown = 2;
    frame();
    EXPECT_TRUE(hints[2]->active_self());
    EXPECT_GT(hints[2]->get_component<engine::RectTransform>()->position.y, 10000) << "the oldest waits off screen";
    EXPECT_FLOAT_EQ(b->size.y, 110);
}

// A hint past its lifetime is moved far off screen and its active flag is left alone. Its time is
// counted for each showing, and a lifetime of 0 sets no limit.
TEST_F(Instruments, AHintUpLongerThanItsLifetimeLeavesTheColumnButStaysActive) {
    auto column = world.create_object("Column")->add_component<level::hint_column>();
    std::vector<Ref<GameObject>> hints{widget("Lasting", 600, 40), widget("Brief", 600, 40)};
    column->hints = {hints[0], hints[1]};
    column->lifetimes = {0, 2};
    frame(60);  // a second
    const auto y = [&](int i) { return hints[static_cast<std::size_t>(i)]->get_component<engine::RectTransform>()->position.y; };
    EXPECT_LT(y(1), 10000);
    // 150 frames in all are 2.5 s, past the second hint's 2 s.
    frame(90);
    EXPECT_TRUE(hints[1]->active_self());
    EXPECT_GT(y(1), 10000) << "past its two seconds";
    EXPECT_LT(y(0), 10000) << "no limit";
    hints[1]->set_active(false);
    // The column needs a frame in which it sees the hint inactive. Without it, switching off and
    // on again would go unnoticed and the old count would run on.
    frame();
    hints[1]->set_active(true);
    frame();
    EXPECT_LT(y(1), 10000) << "shown again, it counts again";
}

// One way to lose the train and the reason the report must give. The first two cases each set a
// single cause; the third sets none, which leaves off_rails as the reason.
struct CrashCase {
    const char* name;
    bool station_crash;
    bool routed_left;
    level::level_report::Reason reason;
};

class CrashReason : public Instruments, public testing::WithParamInterface<CrashCase> {};

// The cause is set up and the body broken apart one frame before the fail panel shows, the order
// in which a crash reaches the report.
TEST_P(CrashReason, FailScreenSaysWhyTheTrainWasLost) {
    const auto& c = GetParam();
    auto report = world.create_object("Report")->add_component<level::level_report>();
    report->fail_reason = text("Reason");
    report->fail_details = text("Details");
    place_front(500);  // past the junction, whose safe side is right
    frame();
    left_guide->set_active(c.routed_left);
    stop->call_destroy = c.station_crash;
    body->get_component<engine::Shape>()->set_enabled(false);  // broken apart
    frame();
    hud->fail_panel->set_active(true);
    frame();
    EXPECT_EQ(report->reason(), c.reason);
    // The expected words are read from the report's own fields, so its texts can be reworded
    // without touching this test.
    const std::string expected = c.reason == level::level_report::Reason::overran       ? report->overran_text
                                 : c.reason == level::level_report::Reason::wrong_track ? report->wrong_track_text
                                                                                        : report->off_rails_text;
    EXPECT_EQ(report->fail_reason->text, expected);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // text and leaves open what follows it.
    EXPECT_EQ(report->fail_details->text.rfind("TIME 00:00\nCOINS EARNED 0", 0), 0u) << report->fail_details->text;
}

INSTANTIATE_TEST_SUITE_P(Reasons, CrashReason,
                         testing::Values(CrashCase{"station", true, false, level::level_report::Reason::overran},
                                         CrashCase{"wrong_branch", false, true, level::level_report::Reason::wrong_track},
                                         CrashCase{"rails", false, false, level::level_report::Reason::off_rails}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays a stop from rolling in to leaving again, then a win, and checks the time, the coins and
// the stopping offset together.
TEST_F(Instruments, WinScreenShowsTimeCoinsAndWhereEachStopEnded) {
    // Set before the report's first frame, as this is the balance the earnings are counted from:
    // 60 at the end less 10 gives 50.
    world.prefs().set_int("coins", 10);
    auto report = world.create_object("Report")->add_component<level::level_report>();
    report->win_details = text("Details");
    frame();
    controller->speed = 3;
    place_front(205);  // rolling into the zone
    frame();
    controller->speed = 0;
    // 223.5 less the middle at 220 is the 3.5 m expected. The earlier frame at 205 with speed 3
    // must not be taken for the stop.
    place_front(223.5f);  // at rest 3.5 m past the middle
    frame(60);
    place_front(260);
    frame();
    world.prefs().set_int("coins", 60);  // as the win's bookkeeping leaves it
    hud->success_panel->set_active(true);
    frame();
    EXPECT_EQ(report->win_details->text, "TIME 00:01\nCOINS EARNED 50\nStation 1: stopped 3.5 m past the middle");
}

// The recorder together with the mark it shows for a new best, so that a test can unpack both in
// one line.
struct Recorder {
    Ref<level::run_recorder> recorder;
    Ref<GameObject> mark;
};

// The report and the instruments sit on the same object as the recorder, whose record holds their
// kind of data: the reason, the stops and the time over the limit. The mark is created active, so
// a test that finds it hidden knows the recorder hid it.
Recorder add_recorder(engine::World& world) {
    auto host = world.create_object("Recorder");
    host->add_component<level::level_report>();
    host->add_component<level::driving_instruments>();
    auto recorder = host->add_component<level::run_recorder>();
    recorder->win_best = world.create_object("Win Best")->add_component<engine::Text>();
    recorder->fail_best = world.create_object("Fail Best")->add_component<engine::Text>();
    recorder->new_best_mark = world.create_object("New Best");
    return {recorder, recorder->new_best_mark};
}

// Plays a whole run in jumps, stop first and then back to the board, and reads the stored row back
// as a record.
TEST_F(Instruments, AWonRunIsRecordedWithItsStopsBranchesAndTimeOverTheLimit) {
    // The level number is static as well, hence the 0 at the end of the test.
    state::GameManager_1_flags::level_no = 3;
    world.prefs().set_int("coins", 10);
    auto [recorder, mark] = add_recorder(world);
    frame();
    controller->speed = 0;
    place_front(223.5f);  // at rest 3.5 m past the middle of the stop
    frame(30);
    // 30 frames above the limit are the 0.5 s expected below. The 5 m/s that follows is 18 km/h,
    // under the limit, and adds nothing.
    controller->speed = 12;  // 43 km/h past the 30 km/h board for half a second
    place_front(105);
    frame(30);
    controller->speed = 5;
    left_guide->set_active(false);  // routed right, the junction's safe side
    hud->right_track[0]->set_active(true);
    place_front(405);
    frame();
    world.prefs().set_int("coins", 60);
    hud->success_panel->set_active(true);
    frame();

    ASSERT_EQ(world.prefs().runs().rows().size(), 1u);
    std::string error;
    const auto run = state::from_row(world.prefs().runs().rows()[0], error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->level, 3);
    EXPECT_TRUE(run->won());
    EXPECT_EQ(run->reason, state::run_reason::arrived);
    // 63 frames are stepped in all. The tolerance is a little more than one frame, so the exact
    // frame in which the clock starts or stops does not matter.
    EXPECT_NEAR(run->seconds, 62.0 / 60, 0.02);
    EXPECT_EQ(run->coins, 50);
    EXPECT_NEAR(run->over_limit_seconds, 0.5, 0.02);
    ASSERT_EQ(run->stops.size(), 1u);
    EXPECT_EQ(run->stops[0].station, "Station 1");
    EXPECT_DOUBLE_EQ(run->stops[0].offset.value_or(0), 3.5);
    ASSERT_EQ(run->junctions.size(), 1u);
    EXPECT_EQ(run->junctions[0].took, "right");
    EXPECT_TRUE(run->junctions[0].safe);
    EXPECT_GT(run->started_at, 0);
    EXPECT_EQ(recorder->win_best->text, "NEW BEST 0:01 \u2014 first win of this level");
    EXPECT_TRUE(mark->active_self());
    // The success panel stays up through these frames, and the recorder must not store the same
    // win again.
    frame(10);
    EXPECT_EQ(world.prefs().runs().rows().size(), 1u) << "one run, one record";
    state::GameManager_1_flags::level_no = 0;
}

// The earlier win is stored before the recorder exists, so it is the best the failed run is
// measured against: 161 s is 2:41.
TEST_F(Instruments, AFailedRunIsComparedWithTheLevelsBestAndRecordedWithItsReason) {
    state::GameManager_1_flags::level_no = 3;
    state::RunRecord best;
    best.level = 3;
    best.result = state::run_won;
    best.seconds = 161;
    state::record_run(world.prefs(), best);
    auto [recorder, mark] = add_recorder(world);
    frame();
    body->get_component<engine::Shape>()->set_enabled(false);  // broken apart off the rails
    frame();
    hud->fail_panel->set_active(true);
    frame();
    ASSERT_EQ(world.prefs().runs().rows().size(), 2u);
    EXPECT_EQ(world.prefs().runs().rows()[1].result, state::run_failed);
    // The left branch is routed and the junction's safe side is right, yet the reason is
    // off_rails, because the front is still at -100 and has not reached the junction.
    EXPECT_EQ(world.prefs().runs().rows()[1].reason, state::run_reason::off_rails);
    EXPECT_EQ(recorder->fail_best->text, "Best 2:41 \u2014 this run failed at 0:00");
    EXPECT_FALSE(mark->active_self());
    state::GameManager_1_flags::level_no = 0;
}

// Checks the wording by itself, without a level. An empty best means that the level has not been
// won before.
TEST(RunComparison, TellsTheRunAgainstTheBestBeforeIt) {
    struct Case {
        const char* result;
        double seconds;
        std::optional<double> best;
        const char* line;
        bool new_best;
    };
    const Case cases[] = {
        {state::run_won, 175, 161, "Best 2:41 \u2014 this run 2:55", false},
        {state::run_won, 150, 161, "NEW BEST 2:30 \u2014 was 2:41", true},
        {state::run_won, 150, std::nullopt, "NEW BEST 2:30 \u2014 first win of this level", true},
        {state::run_failed, 70, 161, "Best 2:41 \u2014 this run failed at 1:10", false},
        {state::run_failed, 70, std::nullopt, "No win on this level yet \u2014 this run failed at 1:10", false},
    };
    for (const Case& c : cases) {
        state::RunRecord run;
        run.result = c.result;
        run.seconds = c.seconds;
        std::optional<state::RunRecord> best;
        if (c.best) {
            best.emplace();
            best->result = state::run_won;
            best->seconds = *c.best;
        }
        // Set to the opposite of what is expected, so the check fails if comparison leaves the
        // flag unwritten in any of the cases.
        bool new_best = !c.new_best;
        EXPECT_EQ(level::run_recorder::comparison(run, best, new_best), c.line);
        EXPECT_EQ(new_best, c.new_best) << c.line;
    }
}

// Mirroring flips the sign of a listed widget's x once; a widget that is not listed keeps its
// place.
TEST_F(Instruments, LeftHandedLayoutMirrorsTheListedWidgetsOnly) {
    auto listed = widget("Engine", 116, 116);
    auto other = widget("Left Track", 200, 150);
    for (auto& w : {listed, other}) w->get_component<engine::RectTransform>()->position = {-500, 200};
    auto layout = world.create_object("Layout")->add_component<level::hand_layout>();
    layout->mirrored = {listed};
    frame();
    EXPECT_FLOAT_EQ(listed->get_component<engine::RectTransform>()->position.x, -500) << "right-handed by default";

    state::keys::left_handed.set(world.prefs(), 1);
    // A new layout is added after the preference changes. The widget ends at 500, so it was
    // flipped exactly once: had the first layout reacted too, a second flip would have brought it
    // back to -500.
    auto second = world.create_object("Layout 2")->add_component<level::hand_layout>();
    second->mirrored = {listed};
    frame();
    EXPECT_FLOAT_EQ(listed->get_component<engine::RectTransform>()->position.x, 500);
    // A centre anchor is its own mirror image, 1 - 0.5 = 0.5.
    EXPECT_FLOAT_EQ(listed->get_component<engine::RectTransform>()->anchor.x, 0.5f);
    EXPECT_FLOAT_EQ(other->get_component<engine::RectTransform>()->position.x, -500);
}

}  // namespace
