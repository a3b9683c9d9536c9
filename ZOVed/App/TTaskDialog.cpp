/*
 * Builds a modal dialog in two parts: a content area with an optional icon beside a title and a
 * rich text, and a footer row of buttons on the right. The setters fill the labels and show or
 * hide them. Each added button closes the dialog with its own modal result through done(), and
 * Execute runs exec and maps a rejection to mrCancel. Links activated in the text are forwarded as
 * HyperlinkClicked.
 */
#include "ZOVed/App/TTaskDialog.h"

#include "ZOVed/App/ProgramLook.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZOVed {

namespace {

constexpr int kIconSize = 40;
constexpr int kTextWidth = 340;

// Gives an empty string for None, which SetIcon reads as hiding the icon.
QString IconResource(TTaskDialog::TaskIcon icon)
{
    switch (icon) {
    case TTaskDialog::TaskIcon::Information:
        return ":/pictures/task-information.svg";
    case TTaskDialog::TaskIcon::Warning:
        return ":/pictures/task-warning.svg";
    case TTaskDialog::TaskIcon::Error:
        return ":/pictures/task-error.svg";
    case TTaskDialog::TaskIcon::None:
        break;
    }
    return {};
}

} // namespace

TTaskDialog::TTaskDialog(QWidget* parent)
    : QDialog(parent), iconLabel_(new QLabel), titleLabel_(new QLabel), textLabel_(new QLabel),
      buttons_(new QHBoxLayout)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(ProgramLook::TaskDialogStyle());

    auto* content = new QWidget;
    content->setObjectName("taskContent");
    // WA_StyledBackground lets the style sheet paint this plain QWidget's background, selected by
    // its object name.
    content->setAttribute(Qt::WA_StyledBackground);
    auto* contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->setSpacing(16);
    iconLabel_->setFixedSize(kIconSize, kIconSize);
    // The icon and the title stay hidden until a setter gives them content.
    iconLabel_->hide();
    contentLayout->addWidget(iconLabel_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    titleLabel_->setObjectName("taskTitle");
    titleLabel_->setWordWrap(true);
    titleLabel_->hide();
    textLabel_->setObjectName("taskText");
    textLabel_->setWordWrap(true);
    // A wrapped text is laid out for its own width, not for the narrowest one it could take.
    textLabel_->setMinimumWidth(kTextWidth);
    textLabel_->setTextFormat(Qt::RichText);
    textLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links off, a clicked link only emits linkActivated, which is forwarded with
    // its href as HyperlinkClicked.
    textLabel_->setOpenExternalLinks(false);
    connect(textLabel_, &QLabel::linkActivated, this, &TTaskDialog::HyperlinkClicked);
    texts->addWidget(titleLabel_);
    texts->addWidget(textLabel_);
    contentLayout->addLayout(texts, 1);
    contentLayout->setAlignment(texts, Qt::AlignTop);

    auto* footer = new QWidget;
    footer->setObjectName("taskFooter");
    footer->setAttribute(Qt::WA_StyledBackground);
    buttons_->setContentsMargins(20, 12, 20, 12);
    buttons_->setSpacing(8);
    // The stretch comes first, so buttons added later line up at the right in the order they were
    // added.
    buttons_->addStretch();
    footer->setLayout(buttons_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 1);
    layout->addWidget(footer);
}

void TTaskDialog::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TTaskDialog::SetTitle(const QString& title)
{
    titleLabel_->setText(title);
    // An empty title hides its label, so the layout leaves no gap for it.
    titleLabel_->setVisible(!title.isEmpty());
}

void TTaskDialog::SetText(const QString& text)
{
    textLabel_->setText(text);
}

void TTaskDialog::SetIcon(TaskIcon icon)
{
    const QString resource = IconResource(icon);
    iconLabel_->setVisible(!resource.isEmpty());
    if (!resource.isEmpty()) {
        iconLabel_->setPixmap(QIcon(resource).pixmap(kIconSize, kIconSize));
    }
}

QPushButton* TTaskDialog::AddCustomButton(const QString& text, int modalResult, bool isDefault)
{
    return AddButton(text, modalResult, isDefault);
}

QPushButton* TTaskDialog::AddCommonButton(CommonButton button)
{
    switch (button) {
    case CommonButton::Ok:
        return AddButton(tr("OK"), mrOk, true);
    case CommonButton::Cancel:
        return AddButton(tr("Cancel"), mrCancel, false);
    case CommonButton::Yes:
        return AddButton(tr("Yes"), mrYes, false);
    case CommonButton::No:
        return AddButton(tr("No"), mrNo, false);
    }
    // Reached only for a value outside the enum; the caller then gets null.
    return nullptr;
}

QPushButton* TTaskDialog::AddButton(const QString& text, int modalResult, bool isDefault)
{
    auto* button = new QPushButton(text);
    button->setDefault(isDefault);
    // A button that is not the default is not auto-default either, so focusing it does not make it
    // take Enter.
    button->setAutoDefault(isDefault);
    button->setMinimumWidth(88);
    // done ends exec with this code; for example, the Yes button makes Execute return 6.
    connect(button, &QPushButton::clicked, this, [this, modalResult] { done(modalResult); });
    buttons_->addWidget(button);
    if (isDefault) {
        button->setFocus();
    }
    return button;
}

int TTaskDialog::Execute()
{
    exec();
    return ModalResult();
}

int TTaskDialog::ModalResult() const
{
    // Escape, Alt+F4 and the window's close button reject the dialog: that counts as cancelling.
    return result() == QDialog::Rejected ? mrCancel : result();
}

QString TTaskDialog::Title() const
{
    return titleLabel_->text();
}

QString TTaskDialog::Text() const
{
    return textLabel_->text();
}

} // namespace ZOVed
