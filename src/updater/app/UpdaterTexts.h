#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTranslator>

// The updater's own texts, by their entry of the language table. Their English is the
// configurator's built-in text of the entry, word for word what the updater always said; when
// the configurator names its language file in the environment (UpdaterLanguage), an
// UpdaterTranslator installed at start gives them in that language.
class UpdaterTexts {
public:
    enum Id {
        Caption = 216,
        Waiting,
        Ok,
        DeviceNotFound,
        Error,
        NotUsed,
        WriteInProgress,
        ReadInProgress,
        ErrorAfterRead,
        FirmwareFileNotFound,
        ProjectFileNotFound,
        NoAnswerRetry,
        BlockRetry,
        StaysInBootLoader,
        Completed,
        StoppedByUser,
        DeviceNotFoundBecause,
        BootLoaderOrPort,
        StartFrameNotSentAtEnd,
        FirmwareFailed,
        ImageFailed,
        NotCarriedOut,
        BecausePortClosed,
        BecauseFirmware,
        BecauseImage,
        BecauseStopped,
        FirmwareWrite,
        FirmwareReadBack,
        FirmwareWriteAndReadBack,
        ImageWrite,
        ImageReadBack,
        ImageWriteAndReadBack,
        StartApplication,
        CloseToReturn,
        StopQuestion,
        NothingRequested,
        CancelledByUser,
        CannotOpen,
        LinkBusy,
        FileTooLarge,
        TransferStopped,
        ReadBackDiffers,
        Opening,
        NotOpenInTime,
        NoFirmwareFile,
        NoImageFile,
        StartFrameNotSent,
        RunAgain,
        CheckRecordRetry,
        // The service panel.
        WriteQuestion,
        EraseQuestion,
        ProgramMemory,
        ExternalAreaPg,
        ExternalAreaVar,
        ExternalMemory,
        ReadDone,
        WriteDone,
        EraseDone,
        OperationFailed,
        ReadStopped,
        WriteStopped,
        ReadNotSaved,
        ResetDone,
        SaveTitle,
        OpenTitle,
        Reading,
        Writing,
        Erasing,
        EraseStopped,
        InitFirst,
        PortNotOpen,
        // The detail line until the device first answers.
        AwaitingFirstAnswer,
        AwaitingFirstAnswerRetry,
        // The last entry of the updater's first block in the language table.
        Last = AwaitingFirstAnswerRetry,
        // Captions of the three status lines, in a block of their own.
        InitCaption = 750,
        FirmwareCaption,
        ProjectCaption,
    };

    // Every entry the updater takes from a language file, in order.
    static QList<int> entries();

    static QString text(Id id);
};

// Gives the updater's texts from a language file of the configurator.
class UpdaterTranslator : public QTranslator {
public:
    // Reads the file; an unreadable file leaves the translator empty (English stays).
    explicit UpdaterTranslator(const QString &languageFile, QObject *parent = nullptr);
    // From the file the environment names, if any.
    static UpdaterTranslator *fromEnvironment(QObject *parent);

    // The language's locale ("it"), for Qt's own texts.
    QString locale() const { return m_locale; }

    bool isEmpty() const override;
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;

private:
    QHash<int, QString> m_texts;
    QString m_locale;
};
