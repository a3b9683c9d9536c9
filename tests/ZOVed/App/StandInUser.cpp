// A user of the real program, for the tests that start it as a user would. Qt loads it into the
// program as a generic plugin (QT_PLUGIN_PATH names the folder that holds generic/, and
// QT_QPA_GENERIC_PLUGINS names "StandInUser"); the program itself knows nothing of it. It does
// what a user does at each way out of the program and tells the test on the standard error, one
// line each, what it did:
//   pressed OK on "<title>"   a task dialog was answered with its OK button;
//   closed the main window    the main window was closed once it showed a device.
#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int kPollMillis = 50;

class StandInUser : public QObject {
public:
    StandInUser()
    {
        connect(&poll_, &QTimer::timeout, this, &StandInUser::Act);
        poll_.start(kPollMillis);
    }

private:
    void Act()
    {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            PressOk(*dialog);
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "MainForm" && window->isVisible()) {
                CloseOnceADeviceIsShown(*window);
                return;
            }
        }
    }

    // Closed with the title bar's button, as a user closes it, while the engine has a device.
    static void CloseOnceADeviceIsShown(QWidget& window)
    {
        const auto* gallery = window.findChild<QListWidget*>("deviceGallery");
        auto* closeButton = window.findChild<QToolButton*>("closeButton");
        if (gallery != nullptr && gallery->count() > 0 && closeButton != nullptr) {
            Tell("closed the main window");
            closeButton->click();
        }
    }

    // The modal window may be the splash, which holds its task dialog hidden until it fails: only a
    // button on screen is pressed.
    static void PressOk(QWidget& dialog)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == "OK") {
                const auto* title = button->window()->findChild<QLabel*>("taskTitle");
                Tell(QString("pressed OK on \"%1\"").arg(title != nullptr ? title->text() : QString()));
                button->click();
                return;
            }
        }
    }

    static void Tell(const QString& act)
    {
        std::fprintf(stderr, "stand-in user: %s\n", qUtf8Printable(act));
        std::fflush(stderr);
    }

    QTimer poll_;
};

class StandInUserPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StandInUser.json")

public:
    // Asked for by its one key only.
    QObject* create(const QString&, const QString&) override { return new StandInUser; }
};

} // namespace

#include "StandInUser.moc"
