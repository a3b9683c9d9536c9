#pragma once
// The About box: the program's picture, name, version and a link to its web page.
#include <QDialog>

class QLabel;
class QPushButton;

namespace ZOVed {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    void cxLabel5Click();

    QLabel* cxLabel5;  // the web address, styled as a link
    QPushButton* Button1;  // "OK"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ZOVed
