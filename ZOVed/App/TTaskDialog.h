#pragma once
// The program's task dialog: a caption, a title in large type, a text that may carry hyperlinks,
// an icon, custom buttons that each close the dialog with their own modal result, and common
// buttons. Execute() shows it modally and returns the modal result of the button pressed, or
// mrCancel when the dialog was dismissed.
#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZOVed {

// Modal results, numbered as the forms' buttons number them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

class TTaskDialog : public QDialog {
    Q_OBJECT
public:
    enum class TaskIcon { None, Information, Warning, Error };
    enum class CommonButton { Ok, Cancel, Yes, No };

    explicit TTaskDialog(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    void SetTitle(const QString& title);
    // Rich text: an <a href="..."> link in it reports HyperlinkClicked and opens nothing itself.
    void SetText(const QString& text);
    void SetIcon(TaskIcon icon);
    QPushButton* AddCustomButton(const QString& text, int modalResult, bool isDefault = false);
    QPushButton* AddCommonButton(CommonButton button);

    int Execute();
    int ModalResult() const;

    QString Title() const;
    QString Text() const;

signals:
    void HyperlinkClicked(const QString& url);

private:
    QPushButton* AddButton(const QString& text, int modalResult, bool isDefault);

    QLabel* iconLabel_;
    QLabel* titleLabel_;
    QLabel* textLabel_;
    QHBoxLayout* buttons_;
};

} // namespace ZOVed
