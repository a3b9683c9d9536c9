// The task dialog answers with the modal result of the button pressed, and with mrCancel when it
// is dismissed without one.
#include "ZOVed/App/TTaskDialog.h"
#include "tests/ZOVed/App/TaskDialogAnswerer.h"

#include <QTest>

using namespace ZOVed;

class TaskDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the caption the answerer presses and the value Execute must return: 100, the
    // custom button's own result, or mrOk for the common OK button.
    void theButtonPressedGivesTheModalResult_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("result");
        QTest::newRow("a custom button") << "Yes, Close iTunes." << 100;
        QTest::newRow("a common button") << "OK" << int{mrOk};
    }

    void theButtonPressedGivesTheModalResult()
    {
        QFETCH(QString, pressed);
        QFETCH(int, result);
        TTaskDialog dialog;
        dialog.SetTitle("Title");
        dialog.AddCustomButton("Yes, Close iTunes.", 100, true);
        dialog.AddCommonButton(TTaskDialog::CommonButton::Ok);
        // The answerer is made before Execute, so it is already in place when the modal dialog
        // opens; its titles are compared afterwards against the one title set above.
        TaskDialogAnswerer answerer(pressed);

        QCOMPARE(dialog.Execute(), result);
        QCOMPARE(answerer.titles, QStringList{"Title"});
    }

    void dismissingItCancels()
    {
        TTaskDialog dialog;
        dialog.AddCustomButton("Yes, Close iTunes.", 100, true);
        // A zero-delay single shot fires only once Execute's modal loop is running, so Escape
        // reaches the shown dialog and no button is pressed.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.Execute(), int{mrCancel});
    }
};

QTEST_MAIN(TaskDialogTest)
#include "TaskDialogTest.moc"
