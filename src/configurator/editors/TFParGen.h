#pragma once

#include "FileStamp.h"
#include "ParGenCheck.h"
#include "ParGenData.h"

#include <QDialog>
#include <QHash>
#include <memory>

class ConfiguratorState;
class FieldMarks;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The communication parameters editor: the CAN port with its optional heartbeat frame and the
// Modbus master serial port, kept in ParGen.xml.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(ConfiguratorState &state, QWidget *parent = nullptr);
    ~TFParGen() override;

    // Takes every caption and hint from the language table.
    void Set_Lang();
    // Loads the controls from the file (or the defaults); runs each time the window is shown.
    void FormShow();
    // Checks the fields; on failure shows the message and puts the focus on the failing field.
    bool Controllo_Dati();
    static bool Check_Dati_HB(const QString &Date_TXT, int num_byte);
    // Shows the window (modal) with the field of a ParGen.xml element focused.
    int Show_At(const QString &parameter);
    // The control of a ParGen.xml element, or null.
    QWidget *parameterWidget(const QString &parameter) const;

    // What the controls hold, and setting them all at once.
    ParGenData values() const;
    void setValues(const ParGenData &data);

    // Set by any change of a control; cleared at the end of each loading.
    bool isChanged() const { return Is_Change; }

public slots:
    void Btn_OKClick();
    void Btn_CancelClick();
    void On_Change();
    void On_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildHeader();
    QGroupBox *buildCanGroup();
    QGroupBox *buildModbusGroup(int top);
    void buildButtons(int top);
    QLabel *addLabel(QWidget *group, const char *name, int row);
    QComboBox *addList(QWidget *group, const char *name, int row, const QStringList &items);
    QLineEdit *addEdit(QWidget *group, const char *name, int row);
    QPushButton *addButton(const char *name, int left, int top);
    QWidget *fieldWidget(ParGenCheck::Field field) const;
    QHash<QString, QWidget *> parameterControls() const;

    ConfiguratorState &state;
    bool Is_Change = false;
    std::unique_ptr<FieldMarks> marks;
    QString focusParameter;
    FileStamp loadedFile; // ParGen.xml as the last loading found it

    QLabel *L_SW_Desc = nullptr;
    QGroupBox *GB_CAN = nullptr;
    QGroupBox *GB_Modbus_Master = nullptr;
    QLabel *L_CAN_Baud = nullptr;
    QComboBox *CB_CAN_Baud = nullptr;
    QCheckBox *CB_En_HeartBeat = nullptr;
    QLabel *L_CAN_HB_Time = nullptr;
    QLineEdit *E_CAN_HB_Time = nullptr;
    QLabel *L_CAN_HB_Cob = nullptr;
    QLineEdit *E_CAN_HB_Cob = nullptr;
    QLabel *L_CAN_HB_Type = nullptr;
    QComboBox *CB_CAN_HB_Type = nullptr;
    QLabel *L_CAN_HB_NByte = nullptr;
    QLineEdit *E_CAN_HB_NByte = nullptr;
    QLabel *L_CAN_HB_Data = nullptr;
    QLineEdit *E_CAN_HB_Data = nullptr;
    QLabel *L_ModMaster_Serial = nullptr;
    QComboBox *CB_Serial_Modbus_Master = nullptr;
    QLabel *L_ModMaster_Baud = nullptr;
    QComboBox *CB_Baud_Modbus_Master = nullptr;
    QLabel *L_ModMaster_Par = nullptr;
    QComboBox *CB_Par_Modbus_Master = nullptr;
    QLabel *L_ModMaster_TO = nullptr;
    QLineEdit *E_TO_Modbus_Master = nullptr;
    QLabel *L_ModMaster_CD = nullptr;
    QLineEdit *E_CD_Modbus_Master = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};
