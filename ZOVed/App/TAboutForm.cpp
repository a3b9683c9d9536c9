/*
 * Builds the fixed-size About dialog from child widgets at fixed positions: a logo, a title drawn
 * twice so it looks raised, two text lines, a clickable web address and an OK button. The address
 * label has no click signal, so the dialog filters that label's events and opens the address when
 * the mouse is released on it. OK ends the dialog's modal loop with mrOk.
 */
#include "ZOVed/App/TAboutForm.h"

#include "ZOVed/App/ProgramLook.h"
#include "ZOVed/App/TMainForm.h"
#include "ZOVed/App/TTaskDialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace ZOVed {

namespace {

// Sets only the font, centred alignment and a fixed rectangle; callers set the colour afterwards
// through a style sheet.
QLabel* PlaceLabel(QWidget* parent, const QString& text, const QFont& font, const QRect& where)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setGeometry(where);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Sorbel zUdodu Vozerado (1.0.0 beta1)");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(458, 272);
    setObjectName("aboutForm");
    // The id selector limits the white background to this dialog itself; the shared button style
    // is appended for the OK button.
    setStyleSheet("QDialog#aboutForm { background: white; }" + ProgramLook::PushButtonStyle());

    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(":/pictures/logo.svg").pixmap(48, 48));
    picture->setGeometry(24, 24, 48, 48);

    // The title stands raised: a light copy one pixel below and right of the dark text.
    const QRect titleArea(72, 30, 362, 36);
    // The shade must be created before the title because a later sibling paints above an earlier
    // one; in the other order the grey copy would cover the dark text.
    QLabel* shade = PlaceLabel(this, "Sorbel zUdodu Vozerado", ProgramLook::Font(22, true), titleArea.translated(1, 1));
    shade->setStyleSheet("color: #d6d6d6;");
    QLabel* title = PlaceLabel(this, "Sorbel zUdodu Vozerado", ProgramLook::Font(22, true), titleArea);
    title->setStyleSheet("color: #2b2b2b;");

    PlaceLabel(this, "Ver 1.0.0 beta1  (June 1 2018)", ProgramLook::Font(13), {24, 96, 410, 22})
        ->setStyleSheet("color: #505050;");
    PlaceLabel(this, tr("For the latest information, please visit"), ProgramLook::Font(13), {24, 136, 410, 22})
        ->setStyleSheet("color: #505050;");
    // Kept as a member because eventFilter compares each watched object against it to recognise
    // the link's clicks.
    cxLabel5 = PlaceLabel(this, kProductWebAddress, ProgramLook::Font(13), {24, 160, 410, 22});
    cxLabel5->setCursor(Qt::PointingHandCursor);
    cxLabel5->setStyleSheet(ProgramLook::LinkStyle());
    cxLabel5->installEventFilter(this);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setGeometry(184, 220, 90, 30);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the release; every other event of any watched object goes on to
    // QDialog's filter.
    if (watched == cxLabel5 && event->type() == QEvent::MouseButtonRelease) {
        cxLabel5Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::cxLabel5Click()
{
    QDesktopServices::openUrl(QUrl(kProductWebAddress));
}

} // namespace ZOVed
