/*
 * Turns the outcome of a MOD check into plain text: a full report, the sentence of one finding, or
 * a text for a check that failed as a whole. The report opens its own text table from a language
 * code, while the other functions use the table they are handed. Errors and warnings go through
 * one template, which needs only that both carry a code, a field and a file.
 */
#include "screens/mods/mod_validation_report.h"

#include "l10n/app_localizations.h"
#include "l10n/validation_messages.h"

namespace velmoria {

namespace {

const QString doubleRule = QString(40, u'=');
const QString singleRule = QString(37, QChar(0x2500));

// One numbered finding: the code and sentence, the field and file when it has them, an empty
// line.
template<typename Finding>
void appendFinding(QString& report, const AppLocalizations& texts, qsizetype number,
                   const Finding& finding, const QString& message)
{
    // Callers count from one, so a first finding with the code VERSION_UNTESTED begins with "1.
    // [VERSION_UNTESTED] ".
    report += QString::number(number) + QStringLiteral(". [") + finding.code +
              QStringLiteral("] ") + message + u'\n';
    // A field that is present but empty still gets its label line; only an absent one is left out.
    if (finding.field)
        report += QStringLiteral("   ") + texts.reportField() + QStringLiteral(": ") +
                  *finding.field + u'\n';
    if (finding.file)
        report += QStringLiteral("   ") + texts.reportFile() + QStringLiteral(": ") +
                  *finding.file + u'\n';
    report += u'\n';
}

} // namespace

QString buildErrorMessage(const AppLocalizations& texts, const ValidationError& error)
{
    return validationMessageText(error.code, error.details, error.message, texts.localeName());
}

QString buildWarningMessage(const AppLocalizations& texts, const ValidationWarning& warning)
{
    return validationMessageText(warning.code, warning.details, warning.message,
                                 texts.localeName());
}

QString buildValidationReport(const ValidationResult& result, const ModMetadata& metadata,
                              const QString& modPath, const QString& language)
{
    // Held in a local for the whole function, because texts refers to what it points at.
    const auto table = localizationsFor(language);
    const AppLocalizations& texts = *table;
    const auto line = [](const QString& label, const QString& value) {
        return label + QStringLiteral(": ") + value + u'\n';
    };

    QString report;
    report += doubleRule + u'\n';
    report += texts.reportTitle() + u'\n';
    report += doubleRule + u'\n';
    report += u'\n';
    report += line(texts.reportModId(), metadata.modId);
    report += line(texts.reportModName(), texts.modName(metadata));
    report += line(texts.reportAuthor(), metadata.author);
    report += line(texts.reportVersion(), metadata.modVersion);
    report += line(texts.reportPath(), modPath);
    report += u'\n';
    // The verdict follows isValid alone, while the sections below follow the two lists.
    report += (result.isValid ? texts.reportPassed() : texts.reportFailed()) + u'\n';
    report += u'\n';

    if (!result.errors.isEmpty()) {
        report += texts.reportErrors(result.errors.size()) + u'\n';
        report += singleRule + u'\n';
        for (qsizetype i = 0; i < result.errors.size(); ++i) {
            const ValidationError& error = result.errors[i];
            appendFinding(report, texts, i + 1, error, buildErrorMessage(texts, error));
        }
    }
    if (!result.warnings.isEmpty()) {
        report += texts.reportWarnings(result.warnings.size()) + u'\n';
        report += singleRule + u'\n';
        // Numbering starts again for the warnings: two errors and one warning give 1, 2 and then
        // 1.
        for (qsizetype i = 0; i < result.warnings.size(); ++i) {
            const ValidationWarning& warning = result.warnings[i];
            appendFinding(report, texts, i + 1, warning, buildWarningMessage(texts, warning));
        }
    }
    if (result.errors.isEmpty() && result.warnings.isEmpty())
        report += texts.reportNoIssues() + u'\n';
    report += doubleRule + u'\n';
    return report;
}

QString buildValidationFailureReport(const AppLocalizations& texts, const QString& error,
                                     const QString& trace)
{
    // Unlike the full report, this adds no closing line break; with an empty trace the text ends
    // in the two breaks after the error.
    return texts.validationCrashed() + QStringLiteral("\n\n") + error + QStringLiteral("\n\n") +
           trace;
}

} // namespace velmoria
