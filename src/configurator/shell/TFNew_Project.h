#pragma once

#include <QDialog>

class ConfiguratorState;
class PictureButton;
class QLabel;
class QLineEdit;

// The dialog that creates a new configuration folder and makes it the open configuration.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(ConfiguratorState &state, QWidget *parent = nullptr);

    void Set_Lang();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void Btn_OKClick();

    ConfiguratorState &state;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *E_New_Proj = nullptr;
    PictureButton *Btn_OK = nullptr;
    PictureButton *Btn_Cancel = nullptr;
};
