/*
 * Turns the elements of a level's JSON route into scene objects by walking one position and
 * heading along the track. build_route checks each element through RouteReader and calls the
 * matching RouteBuilder step, which writes objects at the current pose and moves it on. The poses
 * passed become the waypoints of the open piece; closing it writes its track and adds its points
 * to the lists the scenery steps read. So finish, which closes the last piece, has to run before
 * environment, traffic and town, and start_position before finish, which returns a copy of the
 * result.
 */
#include "route.h"

#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/engine/strict_json.h"

namespace tools {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float curve_step = 20;      // metres per waypoint on a curve
constexpr float straight_step = 100;  // metres per waypoint on a straight
constexpr float branch_turn = 8;      // degrees a junction branch turns out and back
// Has to cover the farthest thing placed beside a track. That is a 13 m deep building on the left:
// its centre is 45 + 4 + 4 + 6.5 = 59.5 m out and its far wall 66 m.
constexpr float scenery_reach = 100;  // metres the town and the trees reach beside a track

// A ground position in world metres with a direction; ahead and aside return new poses and leave
// this one alone. At heading 90, ahead(10) adds 10 to x and aside(5) takes 5 from z.
struct Pose {
    float x = 0, z = 0, heading = 0;  // heading in degrees: 0 along +z, positive turns right
    [[nodiscard]] float dx() const { return std::sin(heading * pi / 180); }
    [[nodiscard]] float dz() const { return std::cos(heading * pi / 180); }
    [[nodiscard]] Pose ahead(float d) const { return {x + dx() * d, z + dz() * d, heading}; }
    [[nodiscard]] Pose aside(float right) const { return {x + dz() * right, z - dx() * right, heading}; }
};

// pose_ is where the next element begins and points_ holds the waypoints of the one open piece.
// The steps that lay track expect a piece to be open and leave one open; finish closes the last.
// The scene and the shared parents are held by reference, so both must outlive the builder.
class RouteBuilder {
public:
    RouteBuilder(Scene& s, int level, std::string level_id, float x_offset, const SharedParents& shared)
        : s_(s), level_(level), level_id_(std::move(level_id)), shared_(shared) {
        // Set before open_piece, which copies pose_ as the first waypoint and the start pose.
        pose_.x = x_offset;
        open_piece();
    }

    // Cuts the length into 100 m steps and a shorter last one: 250 m gives waypoints after 100,
    // 200 and 250 m. A length of zero or less adds nothing.
    void straight(float length) {
        float left = length;
        while (left > 0) {
            const float step = std::min(left, straight_step);
            pose_ = pose_.ahead(step);
            points_.push_back(pose_);
            left -= step;
            travelled_ += step;
        }
    }

    // An 8 degree turn over 60 m becomes three 20 m chords heading 1.33, 4 and 6.67 degrees, with
    // waypoint headings of 2.67, 5.33 and 8.
    void curve(float degrees, float length) {
        // At least one step, since a length under 10 m rounds to zero and would divide by it
        // below.
        const int steps = std::max(1, static_cast<int>(std::round(length / curve_step)));
        const float step = length / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            // Half the turn before and half after each chord keeps the chords on the arc.
            pose_.heading += degrees / static_cast<float>(steps) / 2;
            pose_ = pose_.ahead(step);
            pose_.heading += degrees / static_cast<float>(steps) / 2;
            points_.push_back(pose_);
            travelled_ += step;
        }
    }

    /// A trigger zone `length` metres long starting here, across the track.
    json& zone(const std::string& name, float length, const json& components, const std::string& parent = {}, float width = 10) {
        // The object sits at the middle of the box, half a length ahead. pose_ itself does not
        // move: callers lay the track through the zone afterwards.
        const Pose mid = pose_.ahead(length / 2);
        auto& z = s_.add(next_id("zone"), name, parent.empty() ? level_id_ : parent);
        z["position"] = vec(mid.x, 2, mid.z);
        z["rotation"] = vec(0, mid.heading, 0);
        z["components"] = json::array({component("BoxCollider", {{"is_trigger", true}, {"size", vec(width, 4, length)}})});
        for (auto& c : components) z["components"].push_back(c);
        return z;
    }

    /// A visible object beside the track, `right` metres to the right of `at`.
    json& prop(const std::string& name, const Pose& at, float right, float height, json components, const std::string& parent = {}) {
        const Pose p = at.aside(right);
        auto& o = s_.add(next_id("prop"), name, parent.empty() ? level_id_ : parent);
        o["position"] = vec(p.x, height, p.z);
        o["rotation"] = vec(0, p.heading, 0);
        o["components"] = std::move(components);
        return o;
    }

    /// A crowd along the platform, in the passengers' own object so the doors show them all at once.
    void waiting_people(const std::string& parent, const std::string& label) {
        static const float coats[][3] = {
            {0.8f, 0.3f, 0.25f}, {0.2f, 0.4f, 0.75f}, {0.3f, 0.6f, 0.35f}, {0.85f, 0.7f, 0.2f}, {0.5f, 0.3f, 0.6f}};
        // Positions are offsets from the passengers' object, 6 m right of the line. The crowd runs
        // from -16 to 14.6 m along it in two rows, 4.8 m and 7 m from the line, which keeps it on
        // the platform (2.5 to 7.5 m).
        for (int i = 0; i < 10; ++i) {
            auto& person = s_.add(next_id("prop"), label + " Passenger " + std::to_string(i + 1), parent);
            const float along = -16.0f + 3.4f * static_cast<float>(i);
            const float across = (i % 2 == 0) ? -1.2f : 1.0f;
            person["position"] = vec(across, 0.35f, along);
            person["rotation"] = vec(0, (i % 3 == 0) ? 90.0f : -90.0f, 0);  // facing the track, a few turned away
            const auto& c = coats[i % 5];
            person["components"] = json::array({model("pedestrian", vec(0.5f, 1.7f, 0.5f), {{"color", rgb(c[0], c[1], c[2])}})});
        }
    }

    // Takes 220 m of track. Counted from its start, the arrival zone covers 0 to 30 m, the
    // platform 110 to 190 m, the stop zone 130 to 170 m and the end zone 190 to 194 m. The ahead
    // and straight distances must change together, or the zones shift against the platform.
    void station(bool drop) {
        ++stations_;
        const std::string label = std::string(drop ? "Drop Station " : "Station ") + std::to_string(stations_);
        const Pose platform = pose_.ahead(110);
        auto& light = prop(label + " Light", platform, 7, 5, json::array({shape("sphere", vec(0.8f, 0.8f, 0.8f), rgb(1, 0.8f, 0.1f))}));
        light["active"] = false;  // lit by the arrival zone while the train comes in
        // The zones below refer to the light, the passengers and the lamps by id, so these props
        // are written first and their ids kept.
        const std::string light_id = light["id"];
        // The passengers come out when the doors open; the lamps light while the train is alongside.
        auto& passengers = prop(label + " Passengers", platform.ahead(40), 6, 1, json::array());
        passengers["active"] = false;
        const std::string passengers_id = passengers["id"];
        waiting_people(passengers_id, label);
        auto& lamps = prop(label + " Platform Lamps", platform.ahead(40), 7, 4,
                           json::array({shape("box", vec(0.3f, 0.3f, 70), rgb(1, 0.95f, 0.7f))}));
        lamps["active"] = false;
        const std::string lamps_id = lamps["id"];
        prop(label + " Platform", platform.ahead(40), 5, 0.5f, json::array({static_model("platform", vec(5, 1, 80))}));
        stop_marker(label, platform.ahead(40));

        zone(label + " Arrival", 30,
             json::array(
                 {component("stationEntryExit",
                            {{"is_train_check", true}, {"light_bj", ref_to(light_id)}, {"stop_passengers", ref_to(passengers_id)}})}));
        straight(110);
        zone(label + " Platform Start", 4, json::array({component("lightonoff", {{"is_font", true}, {"passeneger", ref_to(lamps_id)}})}));
        straight(20);
        zone(label + " Stop", 40,
             json::array({component("stationEntryExit", {{"stay_point", true},
                                                         {drop ? "is_drop_point" : "is_start_point", true},
                                                         {"light_bj", ref_to(light_id)},
                                                         {"stop_passengers", ref_to(passengers_id)}})}));
        straight(60);
        zone(label + " Platform End", 4, json::array({component("lightonoff", {{"is_back", true}, {"passeneger", ref_to(lamps_id)}})}));
        straight(30);
    }

    // The board stands where its zone begins, and the straight covers the zone's 10 m so that the
    // next element starts beyond it.
    void speed_sign(int kmh) {
        prop("Speed Sign " + std::to_string(kmh), pose_, 5, 2.5f,
             json::array({static_model("speed_board", vec(1.2f, 1.2f, 0.1f), {{"label", std::to_string(kmh)}})}));
        zone("Speed Sign Zone", 10,
             json::array({component("stationEntryExit", {{"is_speed_sign", true}}), component("speed_board", {{"limit_kmh", kmh}})}));
        straight(10);
    }

    // The post stands 20 m ahead but only 10 m of track is laid, so it ends up beside the next
    // element, placed by the heading held here.
    void signal() {
        auto& post = prop("Signal", pose_.ahead(20), 4, 3,
                          json::array({model("signal", vec(0.5f, 6, 0.5f), {{"lit_by", "Animator"}}), component("Animator")}));
        const std::string post_id = post["id"];
        zone("Signal Zone", 10, json::array({component("other_game_controler", {{"siganal", ref_to(post_id)}})}));
        straight(10);
    }

    // Closes the open piece at a split 150 m on, lays the wrong branch to its dead end, then
    // returns to the split and leaves the other branch open for the elements that follow.
    void junction(bool safe_left) {
        ++junctions_;
        // Guide ids do not contain level_id_, so the tag carries the level: the second junction of
        // level 3 gives guide_l3.2 and guide_r3.2.
        const std::string tag = std::to_string(level_) + "." + std::to_string(junctions_);
        zone("Junction Zone " + std::to_string(junctions_), 10,
             json::array({component("stationEntryExit",
                                    {{"is_change_track", true}, {"is_left_track", safe_left}, {"is_right_track", !safe_left}})}));
        straight(150);

        // Kept because laying the first branch moves pose_, and both branches must open at this
        // point.
        const Pose split = pose_;
        prop("Junction Points", split, 0, 0, json::array({static_model("points", vec(4, 1, 8))}));
        const std::string left_guide = "guide_l" + tag, right_guide = "guide_r" + tag;
        for (const auto& [id, parent] : {std::pair{left_guide, shared_.left_guides}, std::pair{right_guide, shared_.right_guides}}) {
            auto& g = s_.add(id, "Guide " + tag, parent);
            g["position"] = vec(split.x, 0, split.z);
        }
        // Both ids are drawn before either piece exists, because the Junction component written by
        // close_piece has to name them. Left is listed first whichever side is right.
        const std::string left_piece = next_id("piece"), right_piece = next_id("piece");
        close_piece(json::array({{{"track", ref_to(left_piece)}, {"guide", ref_to(left_guide)}},
                                 {{"track", ref_to(right_piece)}, {"guide", ref_to(right_guide)}}}));

        // The wrong branch: out to its side and on to a dead end, with its hazard on the way.
        const float out = safe_left ? branch_turn : -branch_turn;
        // close_piece reads this flag, so it stays set until the wrong branch is closed; otherwise
        // the town would also follow the dead end.
        on_branch_ = true;
        open_piece(safe_left ? right_piece : left_piece, split);
        // Turning 8 degrees over 60 m and back over 60 m restores the heading of the split about
        // 8.4 m to the side. The other branch mirrors this, so the two then run parallel, about 17
        // m apart.
        curve(out, 60);
        curve(-out, 60);
        // Starts 120 m past the split, where the branches are parallel again; reaching 6 m to each
        // side, the box stays off the other track.
        zone("Wrong Track Hazard " + tag, 20, json::array({component("explodOther", {{"is_track_missing", true}})}),
             safe_left ? shared_.right_hazards : shared_.left_hazards, 12);
        straight(200);
        close_piece(nullptr);

        // The safe branch carries the rest of the route.
        on_branch_ = false;
        open_piece(safe_left ? left_piece : right_piece, split);
        curve(-out, 60);
        curve(out, 60);
    }

    // Closes the open piece, then takes the bounds of all closed ones. front() is valid because
    // open_piece puts a point into every piece. Call it once: a second call would write the last
    // piece again under the same ids.
    RouteOutput finish() {
        close_piece(nullptr);
        out_.length = travelled_;
        out_.min_x = out_.max_x = all_points_.front().x;
        out_.min_z = out_.max_z = all_points_.front().z;
        for (const auto& p : all_points_) {
            out_.min_x = std::min(out_.min_x, p.x), out_.max_x = std::max(out_.max_x, p.x);
            out_.min_z = std::min(out_.min_z, p.z), out_.max_z = std::max(out_.max_z, p.z);
        }
        return out_;
    }

    // Measured along the starting heading, not along the waypoints, so the first `at` metres of
    // the route need to be straight for the start to lie on the track.
    void start_position(float at) {
        const Pose p = start_pose_.ahead(at);
        auto& start = s_.add(level_id_ + "_start", "Start", level_id_);
        start["position"] = vec(p.x, 0, p.z);
        start["rotation"] = vec(0, p.heading, 0);
        out_.start_id = level_id_ + "_start";
    }

    /// Traffic cars and pedestrians on the streets beside the track, a few per level.
    void traffic() {
        // With 60 points the spacing is 10, giving cars at points 10, 30 and 50 and pedestrians at
        // 20 and 40. The minimum of 1 keeps a route of fewer than six points from putting
        // everything on its first one.
        const std::size_t spacing = std::max<std::size_t>(1, all_points_.size() / 6);
        int placed = 0;
        for (std::size_t i = spacing; i < all_points_.size() && placed < 5; i += spacing, ++placed) {
            const Pose& p = all_points_[i];
            const bool car = placed % 2 == 0;
            // -45 matches road_offset in scenery.cpp, the centre of the town's road; change both
            // together or the cars leave it.
            const Pose at = p.aside(car ? -45.0f : 25.0f);
            auto& o = s_.add(next_id(car ? "car" : "walker"), car ? "Traffic" : "Pedestrians", level_id_);
            o["prefab"] = car ? "TrafficCar" : "Pedestrian";
            o["position"] = vec(at.x, 0, at.z);
            o["rotation"] = vec(0, at.heading, 0);
            // Scene::add gives every record a components array; one that names a prefab goes out
            // without it.
            o.erase("components");
        }
    }

    void environment() {
        // Trees for the grass look and drifts for snow and desert, along the whole route.
        // One group per level under each environment set, so each level's scenery is drawn as one batch.
        const std::string trees = level_id_ + "_trees", drifts = level_id_ + "_drifts";
        SceneryList tree_list("tree", "Tree"), drift_list("drift", "Drift", "Ground");
        // Every third point gets a tree and a drift at the same spot, 30 m left for points 0, 6
        // and 12, right for 3, 9 and 15. Wrong branches are in all_points_ too, so they also get
        // scenery.
        for (std::size_t i = 0; i < all_points_.size(); i += 3) {
            const Pose& p = all_points_[i];
            const float side = (i / 3) % 2 == 0 ? -1.0f : 1.0f;
            const Pose t = p.aside(side * 30);
            tree_list.add(t.x, 3, t.z, 0, 2, 6, 2);
            drift_list.add(t.x, 1, t.z, 0, 8, 2, 6);
        }
        s_.add(trees, "Trees", shared_.grass)["components"].push_back(tree_list.component());
        s_.add(drifts, "Drifts", shared_.snow)["components"].push_back(drift_list.component());
    }

    /// The town along the main line.
    void town() { add_town(s_, level_id_, level_id_ + "_", main_line_, level_); }

private:
    // Set when the first piece opens, since pose_ has moved on by the time start_position needs
    // it.
    Pose start_pose_;

    /// The stop zone's marker on the platform edge: the zone runs 20 m to 60 m along the platform.
    void stop_marker(const std::string& label, const Pose& platform_middle) {
        // At 3.05 m the strip covers 2.8 to 3.3 m from the line, just inside the platform's edge
        // at 2.5 m, and a height of 1 is the platform's top.
        prop(label + " Stop Marker", platform_middle, 3.05f, 1.0f, json::array({static_model("stop_marker", vec(0.5f, 0.05f, 40))}));
    }

    // One counter serves every kind, so numbers do not repeat within a level, and inserting a
    // route element renumbers the ids drawn after it.
    std::string next_id(const std::string& kind) { return level_id_ + "_" + kind + std::to_string(++counter_); }

    // Overwrites piece_id_ and points_, so the previous piece must be closed first. The new piece
    // begins with the current pose or `from` as its first waypoint, which makes both branches
    // share the split point with the piece before them.
    void open_piece(std::string id = {}, std::optional<Pose> from = std::nullopt) {
        piece_id_ = id.empty() ? next_id("piece") : std::move(id);
        if (from) pose_ = *from;
        if (out_.piece_ids.empty()) start_pose_ = pose_;
        points_ = {pose_};
    }

    // Writes the open piece with its waypoints and rails; null `branches` means it ends without a
    // junction. Names count in closing order, so a wrong branch is numbered before the one that
    // carries on.
    void close_piece(json branches) {
        auto& piece = s_.add(piece_id_, "Track " + std::to_string(++pieces_), level_id_);
        json waypoints = json::array();
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const std::string wid = piece_id_ + "_w" + std::to_string(i);
            auto& w = s_.add(wid, "W" + std::to_string(i), piece_id_);
            w["position"] = vec(points_[i].x, 0, points_[i].z);
            waypoints.push_back(ref_to(wid));
        }
        json fields = {{"waypoints", waypoints}};
        // The Junction component sits on this same object, so the piece refers to itself.
        if (!branches.is_null()) fields["junction"] = ref_to(piece_id_);
        piece["components"].push_back(component("TrackPiece", fields));
        if (!branches.is_null()) piece["components"].push_back(component("Junction", {{"branches", branches}}));
        // One rail box for each pair of neighbouring waypoints; a piece with a single waypoint
        // gets none.
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const Pose& a = points_[i - 1];
            const Pose& b = points_[i];
            const float dx = b.x - a.x, dz = b.z - a.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            auto& rails = s_.add(piece_id_ + "_rails" + std::to_string(i), "Rails", piece_id_);
            rails["tag"] = "Rails";
            rails["position"] = vec((a.x + b.x) / 2, -0.05f, (a.z + b.z) / 2);
            // With dx first, atan2 gives the angle from +z turning right, as Pose counts it: dx 20
            // and dz 0 give 90 degrees.
            rails["rotation"] = vec(0, std::atan2(dx, dz) * 180 / pi, 0);
            // The extra 0.2 m makes neighbouring boxes overlap at the joints, where a bend would
            // otherwise open a gap.
            rails["components"] = json::array({component("BoxCollider", {{"size", vec(2.4f, 0.1f, length + 0.2f)}}),
                                               static_model("track", vec(2.4f, 0.1f, length + 0.2f), {{"material", "Track"}})});
        }
        for (auto& p : points_) all_points_.push_back(p);
        if (!on_branch_)
            for (auto& p : points_) main_line_.push_back({p.x, p.z, p.heading});
        out_.piece_ids.push_back(piece_id_);
    }

    Scene& s_;
    int level_;
    std::string level_id_;
    const SharedParents& shared_;
    Pose pose_;
    std::string piece_id_;
    // points_ belongs to the open piece; all_points_ gathers the closed ones, branches included,
    // so split points occur in it more than once.
    std::vector<Pose> points_, all_points_;
    std::vector<LinePoint> main_line_;
    bool on_branch_ = false;
    RouteOutput out_;
    float travelled_ = 0;
    int counter_ = 0, pieces_ = 0, stations_ = 0, junctions_ = 0;
};

}  // namespace

namespace {

/// Reads the elements of a route file strictly: a fault names the file, the element and the field.
class RouteReader {
public:
    explicit RouteReader(const std::filesystem::path& file) : file_(file.string()) {}

    // noreturn matters to choice, which ends in a call to this and has no return after it.
    [[noreturn]] void fault(const std::string& where, const std::string& what) const {
        throw std::runtime_error(file_ + ": " + where + ": " + what);
    }

    float number(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_number()) fault(where, "expected a number, got " + j.dump());
        const double v = j.get<double>();
        // The negated comparison also refuses NaN, which fails every comparison. 1e39 is a fine
        // double but is refused as too large for a float.
        if (!(std::abs(v) <= std::numeric_limits<float>::max())) fault(where, "the number " + j.dump() + " does not fit");
        return static_cast<float>(v);
    }

    int integer(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_number_integer()) fault(where, "expected an integer, got " + j.dump());
        // Unsigned values are tested apart, because one beyond the signed 64-bit range would read
        // back as negative. Without the range test 4294967356 would be cut down to 60.
        if (j.is_number_unsigned()
                ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : j.get<std::int64_t>() < std::numeric_limits<int>::min() || j.get<std::int64_t>() > std::numeric_limits<int>::max())
            fault(where, "the integer " + j.dump() + " does not fit 32 bits");
        return j.get<int>();
    }

    /// `j` must be one of `choices`; returns its position among them.
    std::size_t choice(const nlohmann::json& j, const std::string& where, std::initializer_list<const char*> choices) const {
        std::size_t i = 0;
        std::string list;
        for (const char* c : choices) {
            if (j.is_string() && j.get<std::string>() == c) return i;
            list += (i++ ? ", " : "") + std::string("\"") + c + "\"";
        }
        fault(where, "expected one of " + list + ", got " + j.dump());
    }

private:
    std::string file_;
};

}  // namespace

// Elements are laid out as they are read, so a fault thrown midway leaves the objects of the
// earlier elements in `s`.
RouteOutput build_route(Scene& s, const std::filesystem::path& file, int level, const std::string& level_id, float x_offset,
                        const SharedParents& shared, float strip_half_width) {
    const RouteReader r(file);
    const auto data = engine::strict_json::read_file(file);
    // contains comes before the lookup because indexing a const JSON object with a missing key is
    // undefined behaviour.
    if (!data.is_object() || !data.contains("route") || !data["route"].is_array())
        r.fault("top level", "expected an object with an array \"route\"");
    for (const auto& [key, value] : data.items())
        if (key != "route" && key != "environment") r.fault("top level", "unknown key '" + key + "'");
    RouteBuilder b(s, level, level_id, x_offset, shared);
    const auto& route = data["route"];
    for (std::size_t i = 0; i < route.size(); ++i) {
        const auto& e = route[i];
        const std::string where = "route[" + std::to_string(i) + "]";
        if (!e.is_object() || e.empty()) r.fault(where, "expected an object with one element, got " + e.dump());
        const std::string kind = e.begin().key();
        // Counting the keys refuses stray extras and makes sure that the const lookups below find
        // theirs.
        const std::size_t keys = kind == "curve" ? 2 : 1;
        if (e.size() != keys || (kind == "curve" && !e.contains("length")))
            r.fault(where, kind == "curve" ? "a curve has exactly \"curve\" and \"length\"" : "expected one element, got " + e.dump());
        const std::string field = where + "." + kind;
        if (kind == "straight")
            b.straight(r.number(e["straight"], field));
        else if (kind == "curve")
            b.curve(r.number(e["curve"], where + ".curve"), r.number(e["length"], where + ".length"));
        else if (kind == "station")
            b.station(r.choice(e["station"], field, {"pickup", "drop"}) == 1);
        else if (kind == "speed_sign") {
            // Each limit has its board picture: 10 to 120 km/h in steps of 10.
            const int kmh = r.integer(e["speed_sign"], field);
            if (kmh < 10 || kmh > 120 || kmh % 10 != 0)
                r.fault(field, "no board shows " + std::to_string(kmh) + " km/h (10 to 120 in steps of 10)");
            b.speed_sign(kmh);
        } else if (kind == "signal") {
            if (e["signal"] != true) r.fault(field, "expected true, got " + e["signal"].dump());
            b.signal();
        } else if (kind == "junction")
            b.junction(r.choice(e["junction"], field, {"left", "right"}) == 0);
        else
            r.fault(where, "unknown route element '" + kind + "'");
    }
    b.start_position(60);
    // With an offset of 1000 and a half width of 300, the track must stay between x 800 and 1200
    // to leave 100 m for scenery on each side.
    auto out = b.finish();
    // A route wandering into its neighbour's strip would show that level's scenery and track.
    if (strip_half_width > 0 &&
        (out.min_x - scenery_reach < x_offset - strip_half_width || out.max_x + scenery_reach > x_offset + strip_half_width))
        r.fault("route", "it leaves its strip of " + std::to_string(static_cast<int>(2 * strip_half_width)) +
                             " m across (its track spans " + std::to_string(static_cast<int>(out.min_x - x_offset)) + " to " +
                             std::to_string(static_cast<int>(out.max_x - x_offset)) + " m, scenery " +
                             std::to_string(static_cast<int>(scenery_reach)) + " m beyond)");
    // These three read the point lists, which are complete only after finish; `out` is already a
    // copy and does not change.
    b.environment();
    b.traffic();
    b.town();
    return out;
}

}  // namespace tools
