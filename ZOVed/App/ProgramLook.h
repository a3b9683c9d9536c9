#pragma once
// The program's colours, fonts and style sheets, in one place so every window looks alike.
#include <QColor>
#include <QFont>
#include <QString>

namespace ZOVed::ProgramLook {

inline const QColor kTitleBar{209, 209, 209};     // title bar and status bar
inline const QColor kTitleText{0x4B, 0x4B, 0x4B};  // the title bar's caption
inline const QColor kStatusText{0, 0, 128};        // navy status texts
inline const QColor kAccent{82, 177, 177};         // progress bars and the main buttons
inline const QColor kPage{246, 247, 249};          // background of the pages
inline const QColor kLink{0, 0, 128};
inline const QColor kLinkHot{0, 0, 255};
inline const QColor kMutedText{110, 110, 110};
inline const QColor kRule{200, 200, 200};          // thin separating lines

// Tahoma where it is installed, else the nearest sans-serif; Chinese captions fall back to a
// font that has the characters.
QFont Font(int pixelSize, bool bold = false);
// The title bar's caption: Tahoma, else a narrow sans-serif, so the caption keeps clear of the
// logo that stands just left of it.
QFont TitleFont(int pixelSize);

QString TaskDialogStyle();
QString PushButtonStyle();
QString LinkStyle();

} // namespace ZOVed::ProgramLook
