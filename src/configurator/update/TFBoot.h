#pragma once

#include "SerialPortEntry.h"
#include "UpdaterProcess.h"

#include <QDialog>
#include <functional>
#include <optional>

class ConfiguratorState;
class PictureButton;
class QCheckBox;
class QComboBox;
class QLabel;
class ReadConfigurationPanel;

// The update dialog: the user picks the serial port the device hangs on and what to update,
// and "Execute Update Firmware" starts the updater with the matching command line. The dialog
// stays open after an update, so it can be run again; Cancel or the close box end it.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    // Starts a program (full path) with a command-line text, or the same as an argument list
    // where the program takes a list, and waits for it; tipo 0 asks for its window shown
    // normally. The main window's Start_Program; it tells how the program's run ended.
    using StartProgram = std::function<UpdaterProcess::Result(const QString &NomeSW, const QString &Parameter,
                                                              const QStringList &arguments, int tipo)>;

    TFBoot(ConfiguratorState &state, StartProgram startProgram, QWidget *parent = nullptr);

    // Where the port list comes from; the system's serial ports unless replaced.
    void setPortLister(PortLister lister);
    // Where the ports' stable names are looked for; /dev/serial/by-id unless replaced.
    void setByIdFolder(const QString &folder) { byIdFolder = folder; }
    // The device the updater is given: the chosen entry's, or the path typed in the list's box.
    QString selectedPort() const;

    void Set_Lang();
    void update_ComPort();
    // Shows port in the box: its entry when listed, else as typed.
    void selectPort(const QString &port);

    // While a read from the device runs, closing stops the read first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void Create_Title();
    void Create_Serial();
    void Create_Options();
    void Create_Buttons();
    void Create_Read();
    void Reading_Changed(bool reading);
    void Lay_Out();
    void FormShow();
    void Btn_COM_ListClick();
    void Btn_UpdateClick();
    void Show_Ending();
    int resultHeight() const;

    ConfiguratorState &state;
    StartProgram startProgram;
    PortLister portLister;
    QString byIdFolder;

    QWidget *P_Title = nullptr;
    QWidget *P_Serial = nullptr;
    QWidget *P_Options = nullptr;
    ReadConfigurationPanel *P_Read = nullptr;
    QWidget *P_Button = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *L_COM_Port = nullptr;
    QComboBox *CB_COM_Port = nullptr;
    PictureButton *Btn_COM_List = nullptr;
    QLabel *L_Update_Option = nullptr;
    QComboBox *CB_Update_Options = nullptr;
    QCheckBox *CB_Update_Option_Read_Back = nullptr;
    PictureButton *Btn_Cancel = nullptr;
    PictureButton *Btn_Update = nullptr;
    // Shown while the updater runs.
    QLabel *L_Wait = nullptr;
    // How the last update ended, kept until the next one.
    QWidget *P_Result = nullptr;
    QLabel *L_Result = nullptr;
    std::optional<UpdaterProcess::Result> lastRun;
};
