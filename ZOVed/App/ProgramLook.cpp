/*
 * Builds the shared fonts and Qt style sheets from the colours declared in ProgramLook.h.
 */
#include "ZOVed/App/ProgramLook.h"

#include <QStringList>

namespace ZOVed::ProgramLook {

QFont Font(int pixelSize, bool bold)
{
    QFont font;
    // Families are tried in order, and the style hint picks a sans-serif when none of them is
    // installed.
    font.setFamilies({"Tahoma", "DejaVu Sans", "WenQuanYi Micro Hei"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont TitleFont(int pixelSize)
{
    QFont font = Font(pixelSize);
    font.setFamilies({"Tahoma", "DejaVu Sans Condensed", "DejaVu Sans"});
    return font;
}

// The selectors match widgets by object name, so a dialog's parts must be named taskContent,
// taskFooter, taskTitle and taskText. The push-button sheet is appended so the dialog's buttons
// match.
QString TaskDialogStyle()
{
    return QStringLiteral(
        "QWidget#taskContent { background: white; }"
        "QWidget#taskFooter { background: #f0f0f0; border-top: 1px solid #dfdfdf; }"
        "QLabel#taskTitle { color: #1f4e8c; font-size: 16px; }"
        "QLabel#taskText { color: #202020; font-size: 13px; }")
        + PushButtonStyle();
}

QString PushButtonStyle()
{
    return QStringLiteral(
        "QPushButton { background: white; border: 1px solid #adadad; border-radius: 3px;"
        " padding: 5px 14px; font-size: 13px; color: #202020; }"
        "QPushButton:hover { background: #e5f1fb; border-color: #0078d7; }"
        "QPushButton:pressed { background: #cce4f7; }"
        "QPushButton:default { border: 2px solid #0078d7; }");
}

QString LinkStyle()
{
    // QColor::name gives the #rrggbb form, so kLink becomes #000080 and kLinkHot becomes #0000ff.
    return QString("QLabel { color: %1; text-decoration: underline; } QLabel:hover { color: %2; }")
        .arg(kLink.name(), kLinkHot.name());
}

} // namespace ZOVed::ProgramLook
