#include "platform/engine/json_tape.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

using Kind = JsonValue::Kind;
using nlohmann::json;

namespace {

/// Characters a string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto plain_characters = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

/// Below this size a document is read on one thread: starting a second one costs more than it saves.
constexpr std::size_t split_threshold = std::size_t{256} * 1024;

/// Whether this process may run on two processors or more; on one, a second thread only takes turns.
bool two_processors() {
    static const bool two = [] {
#if defined(__linux__)
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed) >= 2;
#endif
        return std::thread::hardware_concurrency() >= 2;
    }();
    return two;
}

/// Where a large document's second half probably starts: the first array element after the middle
/// that opens an object at the start of a line (data tools write big arrays one record a line).
/// 0 when there is none. The reader checks the guess.
std::size_t guess_split(std::string_view text) {
    const std::size_t at = text.find(",\n{", text.size() / 2);
    return at == std::string_view::npos ? 0 : at + 2;
}

}  // namespace

/// Reads text into a tape, giving up (false) at anything outside the plain subset; the text is
/// only walked by index, since decoded texts go to a buffer of their own. The text ends in a NUL
/// (as every std::string does), which no token accepts, so the end needs no check of its own.
class TapeReader {
public:
    /// Reads into `tape` the text [at, end) of a document that starts at `text`; spans count from `text`.
    TapeReader(JsonTape& tape, const char* text, const char* at, const char* end, int max_depth)
        : tape_(tape), text_(text), at_(at), end_(end), max_depth_(max_depth) {}
    TapeReader(const TapeReader&) = delete;
    TapeReader& operator=(const TapeReader&) = delete;
    ~TapeReader() { drop_tail(); }

    /// The whole document; from a `split` > 0, the rest is read meanwhile on a second thread, and
    /// taken when the first one meets an array element exactly there, if that thread has begun by
    /// then or the reader is `patient`.
    bool read(std::size_t split, bool patient) {
        patient_ = patient;
        if (static_cast<std::size_t>(end_ - text_) >= JsonTape::decoded_bit) return false;
        tape_.nodes_.reserve(likely_nodes(end_ - at_));
        if (split > 0 && split < static_cast<std::size_t>(end_ - text_)) start_tail(text_ + split);
        const bool read = value({}, 1) && (skip_space(), at_ == end_);
        drop_tail();
        return read;
    }

private:
    /// The rest of a document after a guessed array element boundary, read on the tail thread into
    /// a tape of its own, whose member order and decoded texts start at 0 until they are joined on.
    /// Both threads hold it; a tail not begun by the time the first thread reaches it is not waited for.
    struct Tail {
        enum State : int { waiting, reading, finished, abandoned };

        alignas(64) JsonTape part;
        const char* text = nullptr;
        const char* from = nullptr;
        const char* end = nullptr;
        int max_depth = 0;
        const char* past = nullptr;  // past the array's closing bracket
        std::uint32_t count = 0;     // elements
        int deepest = 0;             // nesting below the array, 0 when no element nests
        bool read = false;
        std::vector<std::uint32_t> objects;  // the part's object nodes, whose member order moves
        std::atomic<bool> stop{false};
        std::atomic<int> state{waiting};

        void run() {
            int expected = waiting;
            if (!state.compare_exchange_strong(expected, reading, std::memory_order_acq_rel)) return;
            try {
                TapeReader reader(part, text, from, end, max_depth);
                reader.stop_ = &stop;
                reader.objects_ = &objects;
                read = reader.elements(count);
                past = reader.at_;
                deepest = reader.deepest_;
            } catch (const std::bad_alloc&) {
                read = false;
            }
            state.store(finished, std::memory_order_release);
            state.notify_one();
        }

        /// True once the part is read, waiting for the thread if it is under way; false when the
        /// thread had not begun, and now never will. A `patient` caller waits for it to begin too.
        bool finish(bool patient) {
            int now = waiting;
            if (!patient && state.compare_exchange_strong(now, abandoned, std::memory_order_acq_rel)) return false;
            for (now = state.load(std::memory_order_acquire); now == waiting || now == reading; now = state.load(std::memory_order_acquire))
                state.wait(now, std::memory_order_acquire);
            return now == finished;
        }
    };

    /// The thread that reads the tails: started with the first one, it then waits for the next
    /// without using the processor. It is never stopped (a process may end while it waits), so it is
    /// never destroyed either.
    struct TailThread {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::shared_ptr<Tail>> queue;
        bool started = false;

        static TailThread& instance() {
            static auto* const one = new TailThread;
            return *one;
        }

        /// False when there is no thread to be had.
        bool post(std::shared_ptr<Tail> tail) {
            const std::lock_guard lock(mutex);
            if (!started) {
                try {
                    std::thread([this] { serve(); }).detach();
                } catch (const std::system_error&) {
                    return false;
                }
                started = true;
            }
            queue.push_back(std::move(tail));
            wake.notify_one();
            return true;
        }

        [[noreturn]] void serve() {
            for (;;) {
                std::shared_ptr<Tail> tail;
                {
                    std::unique_lock lock(mutex);
                    wake.wait(lock, [this] { return !queue.empty(); });
                    tail = std::move(queue.front());
                    queue.pop_front();
                }
                tail->run();
            }
        }
    };

    JsonTape& tape_;
    const char* text_;
    const char* at_;
    const char* end_;
    int max_depth_;
    int deepest_ = 0;
    bool patient_ = false;
    const std::atomic<bool>* stop_ = nullptr;        // a tail's: the first thread needs it no more
    std::vector<std::uint32_t>* objects_ = nullptr;  // a tail's: where its objects are noted
    std::shared_ptr<Tail> tail_;
    const char* tail_from_ = nullptr;  // a copy: the tail's own line is the other thread's to write

    /// Data files take some ten characters a value; a denser one regrows once or twice. (Reserving
    /// for the densest possible, a value in every two, costs no more than address space for one read,
    /// but in a run of reads the allocator hands such blocks back to the system and faults them in
    /// anew each time, stalling the other thread's faults meanwhile.)
    static std::size_t likely_nodes(std::ptrdiff_t characters) { return static_cast<std::size_t>(characters) / 8 + 16; }

    void start_tail(const char* from) {
        auto tail = std::make_shared<Tail>();
        tail->text = text_;
        tail->from = from;
        tail->end = end_;
        tail->max_depth = max_depth_;
        // Reserved here, not on the tail's thread: memory that thread's allocator hands out is
        // given back to the system when the tape goes, and each read would fault it in anew.
        tail->part.nodes_.reserve(likely_nodes(end_ - from));
        tail->part.order_.reserve(static_cast<std::size_t>(end_ - from) / 8);
        tail->objects.reserve(static_cast<std::size_t>(end_ - from) / 32);
        if (!TailThread::instance().post(tail)) return;  // one reads it all
        tail_ = std::move(tail);
        tail_from_ = from;
    }

    /// Stops the tail and waits for it if it is under way, as it reads the text.
    void drop_tail() {
        if (!tail_) return;
        tail_->stop.store(true, std::memory_order_relaxed);
        tail_->finish(false);
        tail_.reset();
        tail_from_ = nullptr;
    }

    /// Array elements up to and past the closing bracket, as the tail of a split read.
    bool elements(std::uint32_t& count) {
        for (;;) {
            if (stop_->load(std::memory_order_relaxed) || !value({}, 1)) return false;
            ++count;
            skip_space();
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_++ != ',') return false;
        }
    }

    /// At an element of the array `index` (at depth `depth`, `count` elements so far) exactly where
    /// the tail starts: appends the tail's nodes and closes the array. False leaves the reading here.
    bool adopt_tail(std::uint32_t index, std::uint32_t count, int depth) {
        Tail& tail = *tail_;
        if (!tail.finish(patient_)) return false;
        JsonTape& part = tail.part;
        if (!tail.read || (tail.deepest > 0 && depth + tail.deepest >= max_depth_) ||
            tape_.decoded_.size() + part.decoded_.size() >= JsonTape::decoded_bit)
            return false;
        const auto order_base = static_cast<std::uint32_t>(tape_.order_.size());
        const auto node_base = tape_.nodes_.size();
        tape_.nodes_.insert(tape_.nodes_.end(), part.nodes_.begin(), part.nodes_.end());
        for (const std::uint32_t object : tail.objects) tape_.nodes_[node_base + object].members += order_base;
        if (!part.decoded_.empty()) {
            const auto decoded_base = static_cast<std::uint32_t>(tape_.decoded_.size());
            const auto rebase = [decoded_base](JsonTape::Span& s) {
                if ((s.length & JsonTape::decoded_bit) != 0) s.at += decoded_base;
            };
            for (auto node = tape_.nodes_.begin() + static_cast<std::ptrdiff_t>(node_base); node != tape_.nodes_.end(); ++node) {
                rebase(node->key);
                if (node->kind == Kind::string) rebase(node->string);
            }
            tape_.decoded_ += part.decoded_;
        }
        tape_.order_.insert(tape_.order_.end(), part.order_.begin(), part.order_.end());
        at_ = tail.past;
        auto& node = tape_.nodes_[index];
        node.size = count + tail.count;
        node.extent = static_cast<std::uint32_t>(tape_.nodes_.size()) - index;
        return true;
    }

    void skip_space() {
        while (static_cast<unsigned char>(*at_) <= ' ' && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    JsonTape::Node& add(JsonTape::Span key, Kind kind) {
        auto& node = tape_.nodes_.emplace_back();
        node.kind = kind;
        node.key = key;
        return node;
    }

    bool value(JsonTape::Span key, int depth) {
        skip_space();
        switch (*at_) {
            case '{': return object(key, depth);
            case '[': return array(key, depth);
            case '"': {
                const JsonTape::Span s = string();
                if (s.length == no_string) return false;
                add(key, Kind::string).string = s;
                return true;
            }
            case 't': return literal("true", key, Kind::boolean, true);
            case 'f': return literal("false", key, Kind::boolean, false);
            case 'n': return literal("null", key, Kind::null, false);
            default: return number(key);
        }
    }

    bool literal(std::string_view word, JsonTape::Span key, Kind kind, bool v) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        add(key, kind).boolean = v;
        return true;
    }

    bool open(int depth) {
        if (depth >= max_depth_) return false;
        deepest_ = std::max(deepest_, depth);
        ++at_;
        return true;
    }

    bool object(JsonTape::Span key, int depth) {
        if (!open(depth)) return false;
        const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
        add(key, Kind::object);
        std::uint32_t count = 0;
        skip_space();
        if (*at_ == '}') {
            ++at_;
            return close_object(index, count);
        }
        for (;;) {
            skip_space();
            if (*at_ != '"') return false;
            const JsonTape::Span member_key = string();
            if (member_key.length == no_string) return false;
            skip_space();
            if (*at_ != ':') return false;
            ++at_;
            if (!value(member_key, depth + 1)) return false;
            ++count;
            skip_space();
            if (*at_ == '}') {
                ++at_;
                return close_object(index, count);
            }
            if (*at_++ != ',') return false;
        }
    }

    [[nodiscard]] std::string_view view(JsonTape::Span s) const {
        const char* buffer = (s.length & JsonTape::decoded_bit) != 0 ? tape_.decoded_.data() : text_;
        return {buffer + s.at, s.length & ~JsonTape::decoded_bit};
    }

    /// As std::string_view::compare, deciding most keys by their first character without a call.
    static int compare_keys(std::string_view a, std::string_view b) {
        if (!a.empty() && !b.empty() && a[0] != b[0]) return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
        return a.compare(b);
    }

    /// Files the object's `count` members, its children, in key order; a key met twice gives up.
    /// Data files mostly list an object's few members in an order of their own, so an insertion
    /// sort, which meets a duplicate as it goes.
    bool close_object(std::uint32_t index, std::uint32_t count) {
        std::vector<std::uint32_t>& order = tape_.order_;
        const std::size_t first = order.size();
        std::uint32_t child = index + 1;
        for (std::uint32_t m = 0; m < count; ++m, child += tape_.nodes_[child].extent) {
            const std::string_view key = view(tape_.nodes_[child].key);
            std::size_t at = order.size();
            order.push_back(0);
            for (; at > first; --at) {
                const std::uint32_t before = order[at - 1];
                const int by_key = compare_keys(view(tape_.nodes_[index + before].key), key);
                if (by_key == 0) return false;
                if (by_key < 0) break;
                order[at] = before;
            }
            order[at] = child - index;
        }
        auto& node = tape_.nodes_[index];
        node.size = count;
        node.members = static_cast<std::uint32_t>(first);
        node.extent = static_cast<std::uint32_t>(tape_.nodes_.size()) - index;
        if (objects_ != nullptr) objects_->push_back(index);
        return true;
    }

    bool array(JsonTape::Span key, int depth) {
        if (!open(depth)) return false;
        const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
        add(key, Kind::array);
        std::uint32_t count = 0;
        skip_space();
        if (*at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            if (tail_from_ != nullptr) {
                skip_space();
                if (at_ == tail_from_ && adopt_tail(index, count, depth)) return true;
                if (at_ >= tail_from_) drop_tail();  // the guess was wrong: one thread reads on
            }
            if (!value({}, depth + 1)) return false;
            ++count;
            skip_space();
            if (*at_ == ']') {
                ++at_;
                auto& node = tape_.nodes_[index];
                node.size = count;
                node.extent = static_cast<std::uint32_t>(tape_.nodes_.size()) - index;
                return true;
            }
            if (*at_++ != ',') return false;
        }
    }

    void scan_plain() {
        while (plain_characters[static_cast<unsigned char>(*at_)]) ++at_;
    }

    /// A span's length that no text reaches (texts are shorter than the decoded bit): no string.
    static constexpr std::uint32_t no_string = 0xffffffffu;

    /// A string of printable ASCII with the one-letter escapes, or a length of `no_string`; `at_` is on
    /// the opening quote. Without escapes the span is of the text itself. (The span comes back by value:
    /// written through a reference it went to memory and back for every key.)
    JsonTape::Span string() {
        constexpr JsonTape::Span refused{0, no_string};
        const char* run = ++at_;
        scan_plain();
        if (*at_ == '"') {
            const JsonTape::Span out{static_cast<std::uint32_t>(run - text_), static_cast<std::uint32_t>(at_ - run)};
            ++at_;
            return out;
        }
        std::string& decoded = tape_.decoded_;
        const std::size_t start = decoded.size();
        for (;;) {
            decoded.append(run, at_);
            if (*at_ == '"') {
                ++at_;
                if (decoded.size() >= JsonTape::decoded_bit) return refused;
                return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(decoded.size() - start) | JsonTape::decoded_bit};
            }
            if (*at_ != '\\') return refused;
            char c = 0;
            switch (at_[1]) {
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                case '/': c = '/'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                default: return refused;  // \u and anything else
            }
            decoded += c;
            at_ += 2;
            run = at_;
            scan_plain();
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    /// The decimal MANTISSA times ten to `power` when a double holds the mantissa (15 digits at most)
    /// and the power of ten exactly: then one multiplication or division rounds as a full reader
    /// would. False for a power beyond 10^22.
    static bool exact_decimal(std::uint64_t mantissa, long power, double& out) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (power < -22 || power > 22) return false;
        const auto m = static_cast<double>(mantissa);
        out = power < 0 ? m / powers[-power] : m * powers[power];
        return true;
    }

    /// JSON's number grammar; integers of up to 18 digits are exact, the rest goes to the full reader.
    bool number(JsonTape::Span key) {
        const char* first = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (!digit(*at_)) return false;
        // The digits, whole and fraction, as one integer; it is only used while it has 18 at most.
        std::uint64_t mantissa = 0;
        const char* digits = at_;
        if (*at_ == '0')
            ++at_;
        else
            for (; digit(*at_); ++at_) mantissa = mantissa * 10 + static_cast<unsigned>(*at_ - '0');
        const auto whole_digits = static_cast<std::size_t>(at_ - digits);
        if (*at_ != '.' && *at_ != 'e' && *at_ != 'E') {
            if (whole_digits > 18) return false;
            if (negative)
                add(key, Kind::integer).integer = -static_cast<std::int64_t>(mantissa);
            else
                add(key, Kind::unsigned_integer).unsigned_integer = mantissa;
            return true;
        }
        std::size_t fraction_digits = 0;
        if (*at_ == '.') {
            ++at_;
            if (!digit(*at_)) return false;
            const char* fraction_first = at_;
            for (; digit(*at_); ++at_) mantissa = mantissa * 10 + static_cast<unsigned>(*at_ - '0');
            fraction_digits = static_cast<std::size_t>(at_ - fraction_first);
        }
        long exponent = 0;
        bool exponent_fits = true;
        if (*at_ == 'e' || *at_ == 'E') {
            ++at_;
            const bool down = *at_ == '-';
            if (*at_ == '+' || *at_ == '-') ++at_;
            if (!digit(*at_)) return false;
            const char* exponent_first = at_;
            for (; digit(*at_); ++at_)
                if (at_ - exponent_first < 5) exponent = exponent * 10 + (*at_ - '0');
            exponent_fits = at_ - exponent_first <= 5;
            if (down) exponent = -exponent;
        }
        double v = 0;
        if (exponent_fits && whole_digits + fraction_digits <= 15) {
            long power = exponent - static_cast<long>(fraction_digits);
            // Trailing zeros (12.0) leave the value as it is and spare the division.
            if (mantissa == 0) power = 0;
            for (; power < 0 && mantissa % 10 == 0; ++power) mantissa /= 10;
            if (exact_decimal(mantissa, power, v)) {
                add(key, Kind::floating).floating = negative ? -v : v;
                return true;
            }
        }
        const auto [end, ec] = std::from_chars(first, at_, v);
        if (ec != std::errc() || end != at_ || !std::isfinite(v)) return false;
        add(key, Kind::floating).floating = v;
        return true;
    }
};

/// Copies a JSON tree into a tape; its texts all go to the decoded buffer.
class TapeConverter {
public:
    explicit TapeConverter(JsonTape& tape) : tape_(tape) {}

    void value(const json& j, JsonTape::Span key) {
        const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
        auto& node = tape_.nodes_.emplace_back();
        node.key = key;
        switch (j.type()) {
            case json::value_t::boolean:
                node.kind = Kind::boolean;
                node.boolean = j.get<bool>();
                break;
            case json::value_t::number_integer:
                node.kind = Kind::integer;
                node.integer = j.get<std::int64_t>();
                break;
            case json::value_t::number_unsigned:
                node.kind = Kind::unsigned_integer;
                node.unsigned_integer = j.get<std::uint64_t>();
                break;
            case json::value_t::number_float:
                node.kind = Kind::floating;
                node.floating = j.get<double>();
                break;
            case json::value_t::string:
                node.kind = Kind::string;
                node.string = text(j.get_ref<const std::string&>());
                break;
            case json::value_t::array: {
                node.kind = Kind::array;
                node.size = static_cast<std::uint32_t>(j.size());
                for (const json& element : j) value(element, {});
                break;
            }
            case json::value_t::object: {
                node.kind = Kind::object;
                node.size = static_cast<std::uint32_t>(j.size());
                std::vector<std::uint32_t> members;
                members.reserve(j.size());
                for (const auto& [k, v] : j.items()) {  // already in key order
                    members.push_back(static_cast<std::uint32_t>(tape_.nodes_.size()) - index);
                    value(v, text(k));
                }
                tape_.nodes_[index].members = static_cast<std::uint32_t>(tape_.order_.size());
                tape_.order_.insert(tape_.order_.end(), members.begin(), members.end());
                break;
            }
            default: node.kind = Kind::null; break;
        }
        tape_.nodes_[index].extent = static_cast<std::uint32_t>(tape_.nodes_.size()) - index;
    }

private:
    JsonTape& tape_;

    JsonTape::Span text(std::string_view s) {
        const auto at = static_cast<std::uint32_t>(tape_.decoded_.size());
        tape_.decoded_ += s;
        return {at, static_cast<std::uint32_t>(s.size()) | JsonTape::decoded_bit};
    }
};

std::optional<JsonTape> JsonTape::read(std::string& text, int max_depth) {
    const bool split = text.size() >= split_threshold && two_processors();
    return read_parts(text, max_depth, split ? guess_split(text) : 0, false);
}

std::optional<JsonTape> JsonTape::read_split(std::string& text, int max_depth, std::size_t split) {
    return read_parts(text, max_depth, split, true);
}

std::optional<JsonTape> JsonTape::read_parts(std::string& text, int max_depth, std::size_t split, bool patient) {
    JsonTape tape;
    tape.text_ = std::move(text);
    const char* first = tape.text_.data();
    if (TapeReader(tape, first, first, first + tape.text_.size(), max_depth).read(split, patient)) return tape;
    text = std::move(tape.text_);
    return std::nullopt;
}

JsonTape JsonTape::from_json(const json& document) {
    JsonTape tape;
    TapeConverter(tape).value(document, {});
    return tape;
}

bool JsonTape::operator==(const JsonTape& other) const {
    const auto same_span = [](Span a, Span b) { return a.at == b.at && a.length == b.length; };
    const auto same_node = [&same_span](const Node& a, const Node& b) {
        if (a.kind != b.kind || a.boolean != b.boolean || a.size != b.size || a.extent != b.extent || !same_span(a.key, b.key)) return false;
        switch (a.kind) {
            case Kind::integer:
            case Kind::unsigned_integer: return a.unsigned_integer == b.unsigned_integer;
            case Kind::floating: return std::bit_cast<std::uint64_t>(a.floating) == std::bit_cast<std::uint64_t>(b.floating);
            case Kind::string: return same_span(a.string, b.string);
            case Kind::object: return a.members == b.members;
            default: return true;
        }
    };
    return text_ == other.text_ && decoded_ == other.decoded_ && order_ == other.order_ &&
           std::equal(nodes_.begin(), nodes_.end(), other.nodes_.begin(), other.nodes_.end(), same_node);
}

JsonValue JsonValue::element(std::size_t i) const {
    JsonValue e = first_child();
    while (i-- > 0) e = e.next_sibling();
    return e;
}

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
    if (!is_object()) return std::nullopt;
    const auto& node = tape_->nodes_[index_];
    const auto first = tape_->order_.begin() + node.members;
    const auto last = first + node.size;
    const auto it = std::lower_bound(first, last, key, [this](std::uint32_t m, std::string_view k) {
        return tape_->view(tape_->nodes_[index_ + m].key) < k;
    });
    if (it == last || tape_->view(tape_->nodes_[index_ + *it].key) != key) return std::nullopt;
    return JsonValue{tape_, index_ + *it};
}

json JsonValue::to_json() const {
    const auto& node = tape_->nodes_[index_];
    switch (node.kind) {
        case Kind::null: return json::value_t::null;
        case Kind::boolean: return node.boolean;
        case Kind::integer: return node.integer;
        case Kind::unsigned_integer: return node.unsigned_integer;
        case Kind::floating: return node.floating;
        case Kind::string: return std::string(tape_->view(node.string));
        case Kind::array: {
            json out = json::array();
            auto& elements = out.get_ref<json::array_t&>();
            elements.reserve(node.size);
            JsonValue e = first_child();
            for (std::uint32_t i = 0; i < node.size; ++i, e = e.next_sibling()) elements.push_back(e.to_json());
            return out;
        }
        case Kind::object: {
            json out = json::object();
            auto& members = out.get_ref<json::object_t&>();
            for (std::uint32_t i = 0; i < node.size; ++i) members.emplace_hint(members.end(), std::string(key(i)), member(i).to_json());
            return out;
        }
    }
    return json::value_t::null;
}

}  // namespace engine
