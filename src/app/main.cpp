// trainsim: plays the game in a window or headless, replays a recorded run, lints the shipped
// content and prints the driver's record.
//   trainsim play | headless [options] | replay FILE [options] | check | records [--json] [--data-dir DIR]

#include <cstdlib>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/ad_simulation.h"
#include "app/check.h"
#include "app/headless.h"
#include "app/play.h"
#include "app/records.h"
#include "app/register_all.h"
#include "app/replay/replay_run.h"
#include "platform/engine/assets.h"

namespace {

// Declares the options of every command, parses once, then runs the chosen command and returns its
// exit status. The parser writes into these locals by reference, so they have to live until the
// parse is over. Several optional settings are first read into plain strings, where empty stands
// for "not given", and are copied into the option structs only when filled.
int run(int argc, char** argv) {
    CLI::App cli{"trainsim: a train-driving game"};
    // Exactly one command is required, so headless can be treated below as the case left over once
    // the others have returned.
    cli.require_subcommand(1);

    app::HeadlessOptions headless;
    app::PlayOptions playing;
    // play and headless both write their --ads into the same string; only one of them can be
    // chosen in a run, so they do not clash.
    std::string play_script, frame_stats, ads;
    auto* play = cli.add_subcommand("play", "play the game (in a window when a display is available)");
    play->add_option("--data-dir", playing.game.data_dir, "folder of the saved progress");
    play->add_option("--seed", playing.game.seed, "random seed");
    play->add_option("--script", play_script, "script of commands and expectations that sets the window's frames");
    play->add_option("--fps", playing.game.fps, "frames per second of game time in a script run (default 60)")->check(CLI::Range(1, 1000));
    play->add_option_function<std::string>(
        "--size",
        [&playing](const std::string& size) {
            // parse_window_size leaves the window options untouched when it refuses a text, and
            // the exception makes the parser report it like any other bad argument.
            if (!app::parse_window_size(size, playing.window)) throw CLI::ValidationError("--size", "'" + size + "' is not WIDTHxHEIGHT");
        },
        "window size in pixels, WIDTHxHEIGHT (default 1280x720)");
    play->add_option("--fps-cap", playing.window.fps_cap, "most frames a second without vsync (default 60, 0 = no cap)")
        ->check(CLI::Range(0, 1000));
    play->add_option("--frame-stats", frame_stats, "write the drawn frames' times (JSON) to this file at exit");
    play->add_option("--ads", ads, "ad-network simulation profiles (JSON)");
    std::string play_record;
    play->add_option("--record", play_record, "record what the game receives into this file, for trainsim replay");

    auto* run = cli.add_subcommand("headless", "run the game without a window");
    std::string script, transcript, scene;
    double max_seconds = 0;
    run->add_option("--script", script, "script of commands and expectations");
    run->add_option("--data-dir", headless.data_dir, "folder of the saved progress, or 'none' to keep it in memory");
    run->add_option("--seed", headless.seed, "random seed");
    run->add_option("--fps", headless.fps, "frames per second of game time (default 60)")->check(CLI::Range(1, 1000));
    run->add_option("--transcript", transcript, "write one JSON line per event to this file");
    run->add_option("--scene", scene, "start scene (default: build index 0)");
    run->add_option("--max-seconds", max_seconds, "stop after this many seconds of game frames");
    run->add_option("--ads", ads, "ad-network simulation profiles (JSON)");
    run->add_flag("--autopilot", headless.autopilot, "let the autopilot play the level");
    std::string record;
    run->add_option("--record", record, "record what the game receives into this file, for trainsim replay");

    auto* replay = cli.add_subcommand("replay", "play a recorded run again, exactly");
    app::ReplayOptions replaying;
    std::string replay_transcript;
    replay->add_option("file", replaying.file, "the file written by --record")->required();
    replay->add_flag("--headless", replaying.headless, "without a window, also when a display is there");
    replay->add_option("--fps", replaying.fps, "frames a second it is shown at (default 60); the recorded frames keep their times")
        ->check(CLI::Range(1, 1000));
    replay->add_option("--transcript", replay_transcript, "write one JSON line per event to this file");
    // Each --shot takes two values, a time and a path, as in --shot 12.5 a.png.
    std::vector<std::pair<double, std::string>> shots;
    replay->add_option("--shot", shots, "SECONDS PATH: write what the window shows at that time of the run to PATH (PNG)");

    auto* check = cli.add_subcommand("check", "lint every shipped scene, prefab and resource");

    app::RecordsOptions listing;
    auto* records = cli.add_subcommand("records", "print the driver's record: per level the best run and the last five");
    records->add_flag("--json", listing.json, "print JSON instead of a table");
    records->add_option("--data-dir", listing.data_dir, "folder of the saved progress");

    // The macro returns from this function itself, on bad arguments and also after printing the
    // help, so nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    // Answered ahead of the registration, so listing the records sets up neither types nor hooks.
    if (*records) return app::run_records(listing, std::cout, std::cerr);

    app::register_all();
    app::RunnerHooks hooks;
    // Installed before the commands part ways, so replay, play and headless runs all start from
    // hooks that carry it.
    app::record_ad_calls(hooks);

    // Fills the map that check_assets looks resources up in; without this call the ad
    // configuration would be checked only as strict JSON.
    app::register_resource_checks();
    if (*check) return app::run_check(engine::AssetDatabase::default_root(), std::cout);
    // Leaves before the ad simulation is configured below: replay has neither --ads nor --seed
    // among its options, so there is nothing on the command line to configure it from.
    if (*replay) {
        if (!replay_transcript.empty()) replaying.transcript = replay_transcript;
        for (const auto& [seconds, path] : shots) replaying.shots.emplace_back(seconds, path);
        const int status = app::run_replay(replaying, hooks, std::cout, std::cerr);
        app::stop_ad_simulation();
        return status;
    }
    std::string error;
    // The two commands keep separate seeds, so the ad simulation has to get the one that belongs
    // to the command being run.
    const std::uint64_t seed = *play ? playing.game.seed : headless.seed;
    // An --ads that was not given is passed on as no value, not as an empty path. A failure ends
    // the program with status 2 before any game is started.
    if (!app::configure_ad_simulation(ads.empty() ? std::nullopt : std::optional<std::filesystem::path>(ads), seed, error)) {
        std::cerr << "trainsim: " << error << "\n";
        return 2;
    }
    if (*play) {
        if (!play_script.empty()) playing.game.script = play_script;
        if (!frame_stats.empty()) playing.frame_stats = frame_stats;
        if (!ads.empty()) playing.game.ads = ads;
        if (!play_record.empty()) playing.game.record = play_record;
        // A recorded run can be played again exactly only when the ads keep the game's time; a
        // person's game is always kept, to be watched again.
        if (!play_record.empty() || play_script.empty()) app::pace_ads_by_game_clock(hooks);
        // The hooks have to be complete by this point, since the run takes them as const.
        const int status = app::run_play(playing, hooks, std::cout, std::cerr);
        app::stop_ad_simulation();
        return status;
    }

    // Unlike play, a headless run does this whether or not it is recorded or scripted.
    app::pace_ads_by_game_clock(hooks);
    if (!script.empty()) headless.script = script;
    if (!transcript.empty()) headless.transcript = transcript;
    if (!scene.empty()) headless.scene = scene;
    // The default 0 and negative values leave the limit unset, so --max-seconds 0 counts as no
    // limit given, not as a run that ends at once.
    if (max_seconds > 0) headless.max_seconds = max_seconds;
    if (!ads.empty()) headless.ads = ads;
    if (!record.empty()) headless.record = record;
    // This holds because the status goes straight back to main afterwards; a caller that went on
    // working after the run would have to leave it false.
    headless.process_ends = true;
    const int status = app::run_headless(headless, hooks, std::cout, std::cerr);
    app::stop_ad_simulation();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Every frame step catches its own faults; what reaches here failed outside the frames
    // (registration, the runner's set-up), and ends the program with a message, not an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "trainsim: " << e.what() << "\n";
        return 1;
    }
}
