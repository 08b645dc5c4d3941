#pragma once

#include "LanguageTable.h"
#include "ProductIdentity.h"

#include <QString>
#include <QStringList>

// The configurator's shared state: folders, the open configuration and its files, the settings
// kept between runs, the language table and the row clipboard of the table editors. One object
// lives for the whole run; every window gets it by reference and uses it on the UI thread only.
class ConfiguratorState {
public:
    static inline const QString Software_Code = ProductIdentity::code;
    static inline const QString Software_Description = ProductIdentity::description;
    static inline const QString Software_Version = ProductIdentity::version;

    // Sets Path_Exe and keeps the data beside it, as a portable copy does (setDataFolder).
    void setExeFolder(const QString &folder);
    // Sets Path_Data and the three folders in it (creating the folders is the main window's job).
    void setDataFolder(const QString &folder);
    // Recomputes the three file paths from Path_Configuration.
    void Set_Files();
    bool hasConfiguration() const { return !Path_Configuration.isEmpty(); }
    // The folder of a configuration name under Path_Projects.
    QString projectFolder(const QString &name) const;

    QString Path_Exe;
    // Where MASTER, PROJECTS, LANGUAGE and Gatewright.xml live: Path_Exe for a portable copy, the
    // user's data folder for an installed one (ProgramFolders).
    QString Path_Data;
    QString Path_Master;
    QString Path_Projects;
    QString Path_Language;

    QString Project_Name;
    QString Path_Configuration;
    QString File_ParGen;
    QString File_COB_Request;
    QString File_COB_Setting;
    // The folder the last report was saved in during this session; empty: none yet.
    QString Path_Report;
    // The configuration the last read from the device went into during this session.
    QString Path_Device_Read;

    QString Device_IP = QStringLiteral("192.168.2.205");
    qint32 Update_Option = 0;
    bool Read_Back = true;
    // The port the last update was started on (a device path, or the name typed); empty before.
    QString Update_Port;
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Jump_Field_Tables = false;
    bool Auto_Size_Double_Click = false;

    LanguageTable Lang_Table;
    QStringList Row_Clipboard;
};
