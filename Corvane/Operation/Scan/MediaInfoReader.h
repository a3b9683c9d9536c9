#pragma once
// The engine's media-information reader: one MediaInfoLib reader for the engine's life, which the
// thumbnail-cache extraction asks for a bitmap's title and size. Used from the scan thread only.
#include <memory>
#include <string>

namespace MediaInfoLib {
class MediaInfo;
}

namespace Corvane {

// What the reader tells of a picture; a text is empty when the file does not give it.
struct ImageFacts {
    std::u16string title;   // the general stream's "Title"
    std::u16string width;   // the image stream's "Width", decimal text
    std::u16string height;  // the image stream's "Height", decimal text
};

class MediaInfoReader {
public:
    MediaInfoReader();
    ~MediaInfoReader();
    MediaInfoReader(const MediaInfoReader&) = delete;
    MediaInfoReader& operator=(const MediaInfoReader&) = delete;

    // Opens the file, reads its facts and closes it again. False when the file cannot be opened.
    bool ReadImage(const std::u16string& path, ImageFacts& facts);

    // The engine's one reader: made by engine start-up and freed at shut-down; null before
    // start-up and after shut-down.
    static MediaInfoReader* Engine();
    static void CreateEngineReader();
    static void FreeEngineReader();

private:
    std::unique_ptr<MediaInfoLib::MediaInfo> info_;
};

} // namespace Corvane
