#pragma once
// The device-help dialog: four tips for a device the program does not recognise.
#include <QDialog>

class QPushButton;

namespace ZOVed {

class TFormLinkError : public QDialog {
    Q_OBJECT
public:
    explicit TFormLinkError(QWidget* parent = nullptr);

    QPushButton* Button1;  // "Yes,I see."
};

} // namespace ZOVed
