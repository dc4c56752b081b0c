// The cruncher.  Every position of the input has two states, each with the
// cheapest cost found in bits and the last offset of that path: after a
// match (or at the start) and after a literal run (the cheapest run ending
// there, found exactly by sliding windows).  Positions are settled in order: a
// position's states are final once every earlier position has been relaxed.
// From each settled position the parse tries the match at the path's last
// offset and the matches at new offsets found through chains of the
// positions where each pair of bytes occurs; a farther offset is only tried
// when it matches longer, since an offset's code never gets cheaper with
// distance.  Inside a match of 512 bytes or more the search rests and each
// position takes the rest of that match (runs of zeros stay fast).  Then the
// cheapest path is walked back and written.
#include "c64/crunch/crunch.h"

#include "c64/crunch/crunch_format.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace {

constexpr int chain_depth = 512;         // positions tried per pair of bytes
constexpr int every_length_up_to = 256;  // lengths beyond: the longest and the gamma boundaries
constexpr int long_enough = 512;         // a match this long ends the search at its position
constexpr std::int64_t unreached = std::numeric_limits<std::int64_t>::max() / 4;

enum state_kind : std::uint8_t { after_match, after_literals };

struct step {
    std::int64_t cost = unreached;
    int offset = crunch_first_offset;  // the path's last offset
    int from = 0;                      // the position the token starts at
    int length = 0;
    bool new_offset = false;  // for a match: a new offset or the last one
    state_kind from_kind = after_match;
};

struct parse {
    std::span<const std::uint8_t> bytes;
    std::vector<step> match_end;    // after a match ending here (or the start)
    std::vector<step> literal_end;  // after a literal run ending here
};

int match_length(std::span<const std::uint8_t> bytes, std::size_t at, int offset, int most = crunch_max_length)
{
    const std::size_t limit = std::min(bytes.size() - at, static_cast<std::size_t>(most));
    std::size_t length = 0;
    while (length < limit && bytes[at + length] == bytes[at + length - static_cast<std::size_t>(offset)])
        ++length;
    return static_cast<int>(length);
}

void relax(step& target, const step& candidate)
{
    if (candidate.cost < target.cost)
        target = candidate;
}

// Relaxes the matches from position at of lengths (shorter, longest] at offset, each costing
// base (the path, the flag, a new offset's code) + the gamma of (length - gamma_less): every
// length up to 256 beyond shorter, then the longest of each gamma length and the longest.
void relax_lengths(parse& p, int at, state_kind kind, int offset, bool new_offset, int shorter, int longest,
                   std::int64_t base, int gamma_less)
{
    const auto try_length = [&](int length) {
        relax(p.match_end[static_cast<std::size_t>(at + length)],
              {base + gamma_bits(length - gamma_less), offset, at, length, new_offset, kind});
    };
    const int dense_end = std::min(longest, shorter + every_length_up_to);
    for (int length = shorter + 1; length <= dense_end; ++length)
        try_length(length);
    for (int boundary = 2; boundary <= longest; boundary *= 2) {
        const int length = boundary - 1 + gamma_less;
        if (length > dense_end && length < longest)
            try_length(length);
    }
    if (longest > dense_end)
        try_length(longest);
}

void relax_from(parse& p, int at, state_kind kind, const std::vector<int>& candidates)
{
    const step& here = kind == after_match ? p.match_end[static_cast<std::size_t>(at)]
                                           : p.literal_end[static_cast<std::size_t>(at)];
    if (here.cost >= unreached)
        return;
    if (kind == after_literals && here.offset <= at) {
        const int longest = match_length(p.bytes, static_cast<std::size_t>(at), here.offset, 2 * long_enough);
        relax_lengths(p, at, kind, here.offset, false, 0, longest, here.cost + 1, 0);
    }
    int shorter = 1;
    for (std::size_t i = 0; i + 1 < candidates.size(); i += 2) {
        const int offset = candidates[i];
        const int longest = candidates[i + 1];
        relax_lengths(p, at, kind, offset, true, shorter, longest, here.cost + 1 + offset_bits(offset), 1);
        shorter = longest;
    }
}

// The new offsets worth trying at position at, as (offset, longest length) pairs with growing lengths.
void find_candidates(std::span<const std::uint8_t> bytes, int at, const std::vector<int>& chain_next,
                     std::vector<int>& candidates)
{
    candidates.clear();
    int best = 1;
    int depth = 0;
    for (int earlier = chain_next[static_cast<std::size_t>(at)]; earlier >= 0 && depth < chain_depth;
         earlier = chain_next[static_cast<std::size_t>(earlier)], ++depth) {
        const int offset = at - earlier;
        if (offset > crunch_max_offset)
            break;
        const int length = match_length(bytes, static_cast<std::size_t>(at), offset);
        if (length > best) {
            candidates.push_back(offset);
            candidates.push_back(length);
            best = length;
            if (length >= long_enough || static_cast<std::size_t>(at + length) == bytes.size())
                break;
        }
    }
}

// For each position the previous position where the same two bytes start (-1: none).
std::vector<int> pair_chains(std::span<const std::uint8_t> bytes)
{
    std::vector<int> previous(bytes.size(), -1);
    std::vector<int> last(0x10000, -1);
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const int pair = bytes[i] << 8 | bytes[i + 1];
        previous[i] = last[static_cast<std::size_t>(pair)];
        last[static_cast<std::size_t>(pair)] = static_cast<int>(i);
    }
    return previous;
}

struct bit_writer {
    std::vector<std::uint8_t> out;
    std::size_t bit_byte = 0;
    int used = 8;
};

void write_bit(bit_writer& w, int bit)
{
    if (w.used == 8) {
        w.bit_byte = w.out.size();
        w.out.push_back(0);
        w.used = 0;
    }
    if (bit)
        w.out[w.bit_byte] = static_cast<std::uint8_t>(w.out[w.bit_byte] | 0x80 >> w.used);
    ++w.used;
}

void write_gamma(bit_writer& w, int value)
{
    int top = 1;
    while (top * 2 <= value)
        top *= 2;
    for (top /= 2; top > 0; top /= 2) {
        write_bit(w, 0);
        write_bit(w, (value & top) ? 1 : 0);
    }
    write_bit(w, 1);
}

struct token {
    bool literal = false;
    bool new_offset = false;
    int from = 0;
    int length = 0;
    int offset = 0;
};

std::vector<token> walk_back(const parse& p, state_kind end_kind)
{
    std::vector<token> tokens;
    int at = static_cast<int>(p.bytes.size());
    state_kind kind = end_kind;
    while (at > 0) {
        const step& s = kind == after_match ? p.match_end[static_cast<std::size_t>(at)]
                                            : p.literal_end[static_cast<std::size_t>(at)];
        tokens.push_back({kind == after_literals, s.new_offset, s.from, s.length, s.offset});
        at = s.from;
        kind = s.from_kind;
    }
    std::reverse(tokens.begin(), tokens.end());
    return tokens;
}

std::vector<std::uint8_t> write_stream(std::span<const std::uint8_t> bytes, const std::vector<token>& tokens)
{
    bit_writer w;
    for (const token& t : tokens) {
        if (t.literal) {
            write_bit(w, 0);
            write_gamma(w, t.length);
            w.out.insert(w.out.end(), bytes.begin() + t.from, bytes.begin() + t.from + t.length);
        } else if (!t.new_offset) {
            write_bit(w, 0);
            write_gamma(w, t.length);
        } else {
            write_bit(w, 1);
            write_gamma(w, (t.offset - 1) / 256 + 1);
            w.out.push_back(static_cast<std::uint8_t>((t.offset - 1) & 0xff));
            write_gamma(w, t.length - 1);
        }
    }
    write_bit(w, 1);
    write_gamma(w, crunch_end_high);
    return std::move(w.out);
}

// The cheapest literal run ending at each position, exactly: a run of n bytes after the match
// state at j costs that state's cost + 1 + gamma(n) + 8 n, and gamma(n) is the same for all n of
// one power of two, so for each of those classes the best j is a minimum over a window that
// slides along with the position (kept in a queue of rising costs).
struct literal_windows {
    struct window {
        int shortest = 0;
        int longest = 0;
        std::deque<int> starts;  // match states by position, their costs - 8 j rising
    };
    std::vector<window> windows;
};

literal_windows make_literal_windows()
{
    literal_windows w;
    for (int shortest = 1; shortest <= crunch_max_length; shortest *= 2)
        w.windows.push_back({shortest, std::min(2 * shortest - 1, crunch_max_length), {}});
    return w;
}

std::int64_t run_key(const parse& p, int start)
{
    return p.match_end[static_cast<std::size_t>(start)].cost - 8 * static_cast<std::int64_t>(start);
}

// The best literal run ending at position at, from the match states before it.
step best_literal_run(const parse& p, literal_windows& w, int at)
{
    step best;
    for (auto& window : w.windows) {
        const int entering = at - window.shortest;
        if (entering < 0)
            break;
        if (p.match_end[static_cast<std::size_t>(entering)].cost < unreached) {
            const std::int64_t key = run_key(p, entering);
            while (!window.starts.empty() && run_key(p, window.starts.back()) >= key)
                window.starts.pop_back();
            window.starts.push_back(entering);
        }
        while (!window.starts.empty() && window.starts.front() < at - window.longest)
            window.starts.pop_front();
        if (window.starts.empty())
            continue;
        const int from = window.starts.front();
        const int length = at - from;
        const std::int64_t cost = p.match_end[static_cast<std::size_t>(from)].cost + 1 + gamma_bits(length) + 8 * length;
        if (cost < best.cost)
            best = {cost, p.match_end[static_cast<std::size_t>(from)].offset, from, length, false, after_match};
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> crunch(std::span<const std::uint8_t> bytes)
{
    const int size = static_cast<int>(bytes.size());
    parse p{bytes, std::vector<step>(bytes.size() + 1), std::vector<step>(bytes.size() + 1)};
    p.match_end[0].cost = 0;
    const std::vector<int> chain_next = pair_chains(bytes);
    std::vector<int> candidates;
    literal_windows windows = make_literal_windows();
    // Inside a long match the search rests: each position takes the rest of that match.
    int long_offset = 0;
    int long_end = 0;
    for (int at = 0; at <= size; ++at) {
        if (at > 0)
            relax(p.literal_end[static_cast<std::size_t>(at)], best_literal_run(p, windows, at));
        if (at == size)
            break;
        if (at < long_end - long_enough) {
            candidates = {long_offset, long_end - at};
        } else {
            find_candidates(bytes, at, chain_next, candidates);
            if (!candidates.empty() && candidates.back() >= long_enough) {
                long_offset = candidates[candidates.size() - 2];
                long_end = at + candidates.back();
            }
        }
        relax_from(p, at, after_match, candidates);
        relax_from(p, at, after_literals, candidates);
    }
    const std::size_t end = bytes.size();
    const state_kind end_kind =
        p.literal_end[end].cost < p.match_end[end].cost ? after_literals : after_match;
    return write_stream(bytes, walk_back(p, end_kind));
}
