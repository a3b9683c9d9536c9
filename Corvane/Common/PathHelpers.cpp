/*
 * Turns paths into one canonical form and takes them apart. One template, Normalize, serves narrow
 * and wide text through two small reader types that supply the next character and write it back
 * out: the UTF-8 reader decodes and re-encodes, and the UTF-16 reader copies code units as they
 * are. The name and folder helpers split at the last separator, and the AFC forms trim the text
 * before normalizing it.
 */
#include "Corvane/Common/PathHelpers.h"

#include "Corvane/Common/TextHelpers.h"
#include "Corvane/Common/Utf8Coder.h"

#include <vector>

namespace Corvane {

namespace {

// Reads UTF-16 one code unit at a time, surrogate halves included, so Put's narrowing cast gives
// back exactly the unit that was read.
struct WideSource {
    const char16_t* cursor;
    const char16_t* end;

    char32_t Next() { return *cursor++; }
    static void Put(char32_t c, std::u16string& out) { out.push_back(static_cast<char16_t>(c)); }
};

// Utf8DecodeChar moves the cursor past the character it decodes, and that is what ends the loop in
// Normalize.
struct Utf8Source {
    const char* cursor;
    const char* end;

    char32_t Next() { return Utf8DecodeChar(cursor, end); }
    static void Put(char32_t c, std::string& out) { Utf8EncodeChar(c, out); }
};

bool IsSeparator(char32_t c)
{
    return c == '/' || c == '\\';
}

// One pass over the path. `stack` holds the output positions just after each '/' written;
// moving the output cursor back is a truncation, since nothing behind the cursor is read again.
template <typename String, typename Source>
String Normalize(Source source, std::size_t reserve)
{
    String out;
    out.reserve(reserve);
    std::vector<std::size_t> stack;
    // Per segment, `content` is set by any character but a space, while `dots` and `others` count
    // dots and other characters. So " .. " reads as a ".." segment and "..." reads as a plain
    // name.
    bool content = false;
    int dots = 0;
    int others = 0;
    while (source.cursor < source.end) {
        const char32_t c = source.Next();
        if (c == 0) {
            break;
        }
        if (c == ' ') {
            out.push_back(' ');
        } else if (c == '.') {
            out.push_back('.');
            content = true;
            ++dots;
        } else if (!IsSeparator(c)) {
            Source::Put(c, out);
            content = true;
            ++others;
        } else {
            const std::size_t segmentStart = stack.empty() ? 0 : stack.back();
            // Separators before any content make the root. For "//a" the first '/' writes "/", the
            // second falls into the empty-segment case and cuts back to "/", and the result is
            // "/a".
            if (!content && stack.empty()) {
                out.assign(1, '/');
                stack.push_back(out.size());
            } else if (!content || (others == 0 && dots == 1)) {
                out.resize(segmentStart);
            } else if (others == 0 && dots == 2 && stack.size() >= 2) {
                stack.pop_back();
                out.resize(stack.back());
            } else {
                if (others == 0 && dots == 2) {
                    // ".." at the root stays, written without the spaces around it.
                    out.resize(segmentStart);
                    out.append(2, '.');
                }
                out.push_back('/');
                stack.push_back(out.size());
            }
            content = false;
            dots = 0;
            others = 0;
        }
    }
    return out;
}

} // namespace

std::string NormalizePathA(const std::string& path)
{
    // A stray byte grows into two bytes, and a lead byte cut off at the end into at most four.
    const std::size_t worstCase = path.size() * 2 + 4;
    return Normalize<std::string>(Utf8Source{path.data(), path.data() + path.size()}, worstCase);
}

std::u16string NormalizePathW(const std::u16string& path)
{
    // Each code unit read yields at most one unit written, so the input length bounds the output.
    return Normalize<std::u16string>(WideSource{path.data(), path.data() + path.size()}, path.size());
}

std::string GetFileNameA(const std::string& path)
{
    const char* begin = path.data();
    const char* end = begin + path.size();
    for (const char* at = end; at != begin;) {
        --at;
        const auto byte = static_cast<unsigned char>(*at);
        // Decoding starts only at bytes that are not UTF-8 continuation bytes, so each test reads
        // a whole character from its start. When that character is a separator, `after` is left
        // just past it.
        if (byte >= 0x80 && byte <= 0xBF) {
            continue;
        }
        const char* after = at;
        if (IsSeparator(Utf8DecodeChar(after, end))) {
            return std::string(after, end);
        }
    }
    return path;
}

std::u16string GetFileNameW(const std::u16string& path)
{
    const auto separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

std::u16string GetDirPartW(const std::u16string& path)
{
    const auto separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? std::u16string() : path.substr(0, separator + 1);
}

std::string GetFileExtA(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string NormalizeAFCPath(const std::string& path)
{
    return NormalizePathA(TrimA(path));
}

std::string MakeAFCDirPath(const std::string& path)
{
    return NormalizePathA(TrimA(path) + "/");
}

std::u16string MakeAFCDirPathW(const std::u16string& path)
{
    return NormalizePathW(TrimW(path) + u"/");
}

} // namespace Corvane
