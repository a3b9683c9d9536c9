#pragma once
// The main window: its own title bar, the page control with the device gallery on its home page,
// and the status bar naming how many devices are detected and which one is current. It receives
// the program's posted messages; the device messages it handles itself. It watches for a running
// iTunes every 3 seconds and terminates the engine when it goes.
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QTimer;
class QToolButton;

namespace ZOVed {

class ProgramEvent;
class TTaskDialog;
class TTitlePanel;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void AddDeviceGalleryButton(void* device);
    void DelDeviceGalleryButton(void* device);
    // "DeviceName (or else SerialNumber) ( DeviceFamily )"; empty when the device is not listed.
    QString GetDeviceName(void* device) const;
    // Refreshes the two status-bar panels from the registry and the current device.
    void SetTitleForCurrentDevice();
    // Handles one posted program message on the interface thread.
    void Dispatch(ProgramEvent& message);

    // The area between the title bar and the status bar: the page control lives in its layout,
    // and a page shown in its place goes into the same layout. Each page there is given the whole
    // area, so the area asks for the room of its largest page, never for the sum of those shown.
    QWidget* ClientArea() const { return clientArea_; }

    // Consulted by closeEvent when set: the handler may refuse the close by clearing canClose.
    std::function<void(bool& canClose)> OnCloseQuery;

    // Event handlers, named as the form's events name them.
    void Button1Click();
    void SpeedButton5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void dxGalleryControl1ItemClick(QListWidgetItem* item);
    void Timer1Timer();
    void cxLabel7Click();
    void About1Click();
    void ToolButton1Click();

    // Components.
    TTitlePanel* Panel1;
    QToolButton* SpeedButton1;  // close
    QToolButton* SpeedButton2;  // minimise
    QToolButton* SpeedButton3;  // maximise / restore
    QToolButton* SpeedButton5;  // "go back to home", hidden at start
    QLabel* Image1;             // the logo, kept centred in the title bar
    QToolButton* ToolButton1;   // the product's web page, with the About menu as its drop-down
    QMenu* PopupMenu1;
    QAction* About1;
    QTabWidget* cxPageControl1;
    QWidget* cxTabSheet1;
    QWidget* cxTabSheet2;
    QWidget* cxTabSheet3;
    QPushButton* SpeedButton4;  // "Start Scanning"
    QListWidget* dxGalleryControl1;
    QLabel* cxLabel7;           // "Fix it here."
    QWidget* dxStatusBar1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QTimer* Timer1;             // the iTunes watch
    TTaskDialog* TaskDialog1;   // the iTunes warning

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeTitleBar();
    QWidget* MakeHomeTabs();
    QWidget* MakeHomePage();
    QWidget* MakeStaticPage(const QString& heading, const QString& line, const QString& picture);
    QWidget* MakeStatusBar();
    void MakeITunesWarning();
    void FormResize();
    void UpdateMaximizeGlyph();
    // Makes the item the last clicked one, gives it the check mark and, when it stands for a
    // listed device, makes that device current, refreshing the status bar.
    void MakeItemCurrent(QListWidgetItem* item);

    QWidget* clientArea_;
    QStackedLayout* clientLayout_;
    // The gallery item of the current device, or null.
    QListWidgetItem* s_pLastClickedGalleryItem = nullptr;
};

extern TMainForm* MainForm;

// The address of the product's web page, opened by ToolButton1 and the About box's link.
extern const char* const kProductWebAddress;

} // namespace ZOVed
