// Force-included into every file of the web build (CMakeLists.txt): the range
// algorithms that the project uses and that Emscripten's libc++ (version 13)
// does not have yet, as plain function templates over std::ranges::begin/end
// with the same names and arguments.  A libc++ that has them (15 and later)
// gets nothing from here.
#pragma once

#ifdef __cplusplus
#include <version>
#endif
#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <algorithm>
#include <functional>
#include <ranges>

namespace std::ranges {

// std::ranges::find over a whole range.
template <typename range, typename value>
auto find(range&& r, const value& v) { return std::find(std::ranges::begin(r), std::ranges::end(r), v); }

// std::ranges::find_if over a whole range.
template <typename range, typename predicate>
auto find_if(range&& r, predicate p) { return std::find_if(std::ranges::begin(r), std::ranges::end(r), p); }

// std::ranges::all_of, none_of over a whole range.
template <typename range, typename predicate>
bool all_of(range&& r, predicate p) { return std::all_of(std::ranges::begin(r), std::ranges::end(r), p); }
template <typename range, typename predicate>
bool none_of(range&& r, predicate p) { return std::none_of(std::ranges::begin(r), std::ranges::end(r), p); }

// std::ranges::any_of over a whole range.
template <typename range, typename predicate>
bool any_of(range&& r, predicate p) { return std::any_of(std::ranges::begin(r), std::ranges::end(r), p); }

// std::ranges::count, count_if over a whole range.
template <typename range, typename value>
auto count(range&& r, const value& v) { return std::count(std::ranges::begin(r), std::ranges::end(r), v); }
template <typename range, typename predicate>
auto count_if(range&& r, predicate p) { return std::count_if(std::ranges::begin(r), std::ranges::end(r), p); }

// std::ranges::fill over a whole range.
template <typename range, typename value>
void fill(range&& r, const value& v) { std::fill(std::ranges::begin(r), std::ranges::end(r), v); }

// std::ranges::sort over a whole range, by less or by comp.
template <typename range, typename compare = std::less<>>
void sort(range&& r, compare comp = {}) { std::sort(std::ranges::begin(r), std::ranges::end(r), comp); }

// std::ranges::stable_sort over a whole range, by less or by comp.
template <typename range, typename compare = std::less<>>
void stable_sort(range&& r, compare comp = {}) { std::stable_sort(std::ranges::begin(r), std::ranges::end(r), comp); }

// std::ranges::copy of a whole range to out; returns the end of what was written.
template <typename range, typename output>
output copy(range&& r, output out) { return std::copy(std::ranges::begin(r), std::ranges::end(r), out); }

}  // namespace std::ranges
#endif
