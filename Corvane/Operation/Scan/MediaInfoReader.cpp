/*
 * Holds one MediaInfoLib reader that reads a picture's title, width and height, and keeps one such
 * reader in a file-level pointer for the whole engine. Paths go out as wchar_t text and answers
 * come back as UTF-16, both converted through UTF-8 one character at a time. Engine() gives null
 * until CreateEngineReader has run.
 */
#include "Corvane/Operation/Scan/MediaInfoReader.h"

#include <MediaInfo/MediaInfo.h>

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/Utf8Coder.h"

#include <utility>

namespace Corvane {

namespace {

// Made and freed with the engine's other globals, never by the exit handlers (see EngineGlobals).
MediaInfoReader* s_engineReader = nullptr;

// MediaInfoLib speaks wchar_t text; the engine speaks UTF-16 and UTF-8.
MediaInfoLib::String ToMediaInfoText(const std::string& utf8)
{
    MediaInfoLib::String text;
    const char* cursor = utf8.data();
    const char* end = cursor + utf8.size();
    // Each Utf8DecodeChar call moves the cursor past one character, so the loop ends and makes one
    // wchar_t per decoded code point.
    while (cursor < end) {
        text.push_back(static_cast<wchar_t>(Utf8DecodeChar(cursor, end)));
    }
    return text;
}

std::u16string FromMediaInfoText(const MediaInfoLib::String& text)
{
    std::string utf8;
    for (const wchar_t c : text) {
        Utf8EncodeChar(static_cast<char32_t>(c), utf8);
    }
    return Utf8ToWide(utf8);
}

} // namespace

MediaInfoReader::MediaInfoReader() : info_(std::make_unique<MediaInfoLib::MediaInfo>()) {}

MediaInfoReader::~MediaInfoReader() = default;

bool MediaInfoReader::ReadImage(const std::u16string& path, ImageFacts& facts)
{
    // Open gives 0 when no file could be opened; facts are then left as they were.
    if (info_->Open(ToMediaInfoText(ToSystemPath(path))) == 0) {
        return false;
    }
    const auto get = [this](MediaInfoLib::stream_t kind, const wchar_t* parameter) {
        // Stream number 0 is asked for, and the parameter is looked up by name.
        return FromMediaInfoText(info_->Get(kind, 0, parameter, MediaInfoLib::Info_Text, MediaInfoLib::Info_Name));
    };
    facts.title = get(MediaInfoLib::Stream_General, L"Title");
    facts.width = get(MediaInfoLib::Stream_Image, L"Width");
    facts.height = get(MediaInfoLib::Stream_Image, L"Height");
    info_->Close();
    return true;
}

MediaInfoReader* MediaInfoReader::Engine()
{
    return s_engineReader;
}

void MediaInfoReader::CreateEngineReader()
{
    if (!s_engineReader) {
        s_engineReader = new MediaInfoReader;
    }
}

void MediaInfoReader::FreeEngineReader()
{
    // The pointer is cleared before the delete, so Engine() cannot return a freed reader and a
    // second call deletes null.
    delete std::exchange(s_engineReader, nullptr);
}

} // namespace Corvane
