#pragma once

#include <QDialog>
#include <QStringList>

class ConfiguratorState;
class PictureButton;
class QLabel;
class QListWidget;

// The dialog that lists the configuration folders and lets the user choose one to open.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(ConfiguratorState &state, QWidget *parent = nullptr);

    void Set_Lang();
    // The configuration chosen last in this run; kept from one showing to the next.
    const QString &Get_Name_Conf() const { return Name_Conf; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void ListBox1Click(int row);

    ConfiguratorState &state;
    QString Name_Conf;
    QStringList configurationNames;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    PictureButton *Btn_OK = nullptr;
    PictureButton *Btn_Cancel = nullptr;
};
