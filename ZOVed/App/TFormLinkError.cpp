/*
 * Builds the fixed-size, partly transparent help dialog for a device that is not recognised. Each
 * entry of kTips gives a picture, a text and the vertical band it fills. The constructor lays out
 * every band from that table and draws one-pixel grey rules at the inner band edges, so the table
 * and the rule positions must change together. The button ends the dialog with mrOk.
 */
#include "ZOVed/App/TFormLinkError.h"

#include "ZOVed/App/ProgramLook.h"
#include "ZOVed/App/TTaskDialog.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace ZOVed {

namespace {

struct Tip {
    const char* picture;
    const char* text;
    int top;     // the tip's band: from this line ...
    int bottom;  // ... to this one
};

// The tips from top to bottom, between the grey lines at 130, 198 and 256.
const std::array<Tip, 4> kTips{{
    {":/pictures/tip-itunes.svg",
     "Make sure you have installed the latest iTunes and confirm iTunes can recognize your device, if not, please "
     "uninstall your iTunes and download the latest iTunes.",
     50, 130},
    {":/pictures/tip-reconnect.svg", "Disconnect the device, and then reconnect it. ", 130, 198},
    {":/pictures/tip-trust.svg", "Unlock your device and trust this computer.", 198, 256},
    {":/pictures/tip-cable.svg", "Use a new zUdodu cable.", 256, 314},
}};

constexpr int kLeft = 108;
constexpr int kRuleWidth = 440;
constexpr int kPictureSize = 40;

} // namespace

TFormLinkError::TFormLinkError(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Sorbel zUdodu Vozerado");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(645, 365);
    // 215 of 255 makes the window about 84 percent opaque.
    setWindowOpacity(215.0 / 255.0);
    setObjectName("linkErrorForm");
    setStyleSheet("QDialog#linkErrorForm { background: white; }" + ProgramLook::PushButtonStyle());

    auto* heading = new QLabel(tr("If your device cannot be recognized, please try the following:"), this);
    heading->setFont(ProgramLook::Font(16, true));
    heading->setStyleSheet("color: #2b2b2b;");
    heading->setGeometry(63, 14, 560, 28);

    for (const Tip& tip : kTips) {
        // For the first tip, with its band from 50 to 130, the middle is 90 and the 40-pixel
        // picture spans 70 to 110. The text starts at x 164 and y 54 and is 384 wide and 72 high,
        // leaving 4 pixels to each band edge.
        const int middle = (tip.top + tip.bottom) / 2;
        auto* picture = new QLabel(this);
        picture->setPixmap(QIcon(tip.picture).pixmap(kPictureSize, kPictureSize));
        picture->setGeometry(kLeft, middle - kPictureSize / 2, kPictureSize, kPictureSize);
        auto* text = new QLabel(tr(tip.text), this);
        text->setWordWrap(true);
        text->setFont(ProgramLook::Font(13));
        text->setStyleSheet("color: #333333;");
        text->setGeometry(kLeft + kPictureSize + 16, tip.top + 4, kRuleWidth - kPictureSize - 16,
                          tip.bottom - tip.top - 8);
    }
    // These are the edges shared by consecutive bands in kTips.
    for (const int y : {130, 198, 256}) {
        auto* rule = new QFrame(this);
        rule->setGeometry(kLeft, y, kRuleWidth, 1);
        rule->setStyleSheet("background: #c8c8c8;");
    }

    Button1 = new QPushButton(tr("Yes,I see."), this);
    Button1->move(285, 327);
    // The button is sized after the move to fit its text, so its left edge stays at 285 whatever
    // the text's length.
    Button1->adjustSize();
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
}

} // namespace ZOVed
