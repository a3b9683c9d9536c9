#pragma once
// Sorting many texts that share long beginnings (the suffixes of a backup's paths): a three-way
// radix quicksort looks at each position of a text once per partition it takes part in, instead
// of comparing the shared beginning again in every comparison. The first partitions are made on
// the calling thread; the parts they leave are then sorted across the cores.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "Corvane/Common/ParallelWork.h"

namespace Corvane {

template <typename Iterator, typename TextOf>
class TextSorter {
public:
    TextSorter(Iterator begin, Iterator end, TextOf textOf) : begin_(begin), end_(end), textOf_(textOf) {}

    void Sort()
    {
        const auto count = static_cast<std::size_t>(end_ - begin_);
        const std::size_t workers = WorkerCount(count, kMinPerThread);
        // Parts above this size are split further before the workers start.
        const auto largest = static_cast<std::ptrdiff_t>(count / (8 * workers) + 1);
        std::vector<Part> pending{{begin_, end_, 0}};
        std::vector<Part> ready;
        while (!pending.empty()) {
            const Part part = pending.back();
            pending.pop_back();
            if (part.end - part.begin <= largest)
                ready.push_back(part);
            else
                Split(part, pending);
        }
        std::atomic<std::size_t> next{0};
        ForEachSlice(workers, 1, [&](std::size_t, std::size_t) {
            std::vector<Part> parts;
            for (std::size_t taken = next++; taken < ready.size(); taken = next++) {
                parts.push_back(ready[taken]);
                while (!parts.empty()) {
                    const Part part = parts.back();
                    parts.pop_back();
                    Split(part, parts);
                }
            }
        });
    }

private:
    static constexpr std::size_t kMinPerThread = 1 << 15;
    static constexpr std::ptrdiff_t kSmall = 16;

    // A range whose texts agree up to `depth`.
    struct Part {
        Iterator begin;
        Iterator end;
        std::size_t depth;
    };

    // The unit at `depth`, one more than its value; 0 past the end, which sorts first.
    std::uint32_t UnitAt(const auto& element, std::size_t depth) const
    {
        const std::u16string_view text = textOf_(element);
        return depth < text.size() ? std::uint32_t{text[depth]} + 1 : 0;
    }

    // Sorts a small part at once; splits a larger one by the unit at its depth (the median of
    // three as the pivot) into the parts below, equal to and above the pivot, which go to `out`.
    void Split(const Part& part, std::vector<Part>& out) const
    {
        const Iterator first = part.begin;
        const Iterator last = part.end;
        const std::size_t depth = part.depth;
        if (last - first < kSmall) {
            std::sort(first, last, [&](const auto& a, const auto& b) {
                const std::u16string_view textA = textOf_(a);
                const std::u16string_view textB = textOf_(b);
                return textA.substr(std::min(depth, textA.size())) < textB.substr(std::min(depth, textB.size()));
            });
            return;
        }
        const std::uint32_t a = UnitAt(*first, depth);
        const std::uint32_t b = UnitAt(*(first + (last - first) / 2), depth);
        const std::uint32_t c = UnitAt(*(last - 1), depth);
        const std::uint32_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        Iterator below = first;
        Iterator above = last;
        for (Iterator it = first; it < above;) {
            const std::uint32_t unit = UnitAt(*it, depth);
            if (unit < pivot) {
                std::iter_swap(below++, it++);
            } else if (unit > pivot) {
                std::iter_swap(it, --above);
            } else {
                ++it;
            }
        }
        out.push_back({first, below, depth});
        out.push_back({above, last, depth});
        // Texts that ended at `depth` are equal and done.
        if (pivot != 0)
            out.push_back({below, above, depth + 1});
    }

    Iterator begin_;
    Iterator end_;
    TextOf textOf_;
};

// Sorts [begin, end) so that textOf(element) (a std::u16string_view) ascends, as std::sort with
// a comparison of those texts would. Elements with equal texts end up in no particular order.
template <typename Iterator, typename TextOf>
void SortByText(Iterator begin, Iterator end, TextOf textOf)
{
    TextSorter<Iterator, TextOf>(begin, end, textOf).Sort();
}

} // namespace Corvane
