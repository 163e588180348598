/*
 * Calls the file selector plug-in through its method channel and checks what comes back: a path,
 * an empty answer or an error code. The fixture's factory gives the plug-in a dialog and keeps a
 * pointer to it, so a test can accept or reject the dialog while the call is still pending. Tests
 * start the call with openFile, act on the dialog, then collect the result with answerOf. The
 * window manager plug-in shares the messenger and the main window, which lets one test close the
 * window under an open dialog.
 */
#include "helpers/channel_calls.h"
#include "helpers/task_outcome.h"
#include "host/file_selector/file_selector_plugin.h"
#include "host/window_manager/window_manager_plugin.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <qpa/qwindowsysteminterface.h>

namespace velmoria {
namespace {

// The plug-in with Qt's own widget dialog, which the test answers as a user would, over a main
// window that the window manager plug-in manages, as the host's is.
class FileSelectorTest : public testing::Test {
protected:
    // Opening for writing creates the file, left empty. It must exist, because a dialog in
    // ExistingFile mode does not accept a path to a missing file.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Starts an openFile call and waits until its dialog is open.
    std::shared_ptr<test::TaskOutcome<QVariant>> openFile(const QVariantMap& arguments)
    {
        auto outcome = test::watchTask(
            MethodChannel(messenger, "velmoria/file_selector").invokeMethod("openFile", arguments));
        // The pointer is null until the factory has run. After an earlier call it may still hold a
        // rejected dialog, which is hidden, so visibility tells the new one apart. EXPECT is used
        // because ASSERT cannot return from a function with a result; callers check the pointer
        // themselves.
        EXPECT_TRUE(test::waitUntil([&] { return dialog && dialog->isVisible(); }));
        return outcome;
    }

    QVariant answerOf(const std::shared_ptr<test::TaskOutcome<QVariant>>& outcome)
    {
        EXPECT_TRUE(test::waitUntil([&] { return outcome->done; }));
        return outcome->take();
    }

    // Members are built in this order and destroyed in reverse: the path needs the folder, both
    // plug-ins need the messenger and the window, and the factory writes to the dialog pointer, so
    // the file selector comes last.
    QTemporaryDir folder;
    const QString package = folder.filePath("story.qmx");
    QQuickView mainWindow;
    Messenger messenger;
    WindowManagerPlugin windowManager{messenger, mainWindow};
    // Becomes null by itself when the dialog is deleted, which is how the tests see that it is
    // gone.
    QPointer<QFileDialog> dialog;
    FileSelectorPlugin plugin{messenger, &mainWindow, [this] {
                                  dialog = new QFileDialog();
                                  // A native dialog would have no Qt name box for a test to find
                                  // and fill in.
                                  dialog->setOption(QFileDialog::DontUseNativeDialog);
                                  return dialog.data();
                              }};
};

TEST_F(FileSelectorTest, AnswersTheChosenFilesAbsolutePath)
{
    const auto outcome = openFile({{"extensions", QStringList{"qmx"}}, {"label", "DLC Package"}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"DLC Package (*.qmx)"});
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // The dialog has a window handle only once its native window exists, so this relies on
    // openFile having waited for it to show.
    EXPECT_EQ(dialog->windowHandle()->transientParent(), &mainWindow);

    // As a user would: the path typed into the name box, then Open.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(package);
    // QFileDialog makes accept protected, but it is public in QDialog. The call is virtual, so the
    // file dialog's own checks still run.
    static_cast<QDialog*>(dialog.data())->accept();

    EXPECT_EQ(answerOf(outcome), package);
    // A deleteLater is carried out by a DeferredDelete event, so these are delivered here instead
    // of waiting for an event loop to get to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "the dialog is left behind";
}

// Cancelling is a successful call with an invalid QVariant as its answer, not an error.
TEST_F(FileSelectorTest, CancellingAnswersNull)
{
    const auto outcome = openFile({{"extensions", QStringList{"qmx"}}});
    ASSERT_TRUE(dialog);
    dialog->reject();

    const QVariant answer = answerOf(outcome);
    EXPECT_FALSE(answer.isValid());
}

TEST_F(FileSelectorTest, ASecondCallWhileTheDialogIsOpenIsRefused)
{
    // The first call stays pending throughout: its later answer shows that the refused call
    // neither finished nor replaced it.
    const auto first = openFile({{"extensions", QStringList{"qmx"}}});
    const auto error = test::callError(messenger, "velmoria/file_selector", "openFile",
                                       {{"extensions", QStringList{"qmx"}}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "busy");

    dialog->reject();
    EXPECT_FALSE(answerOf(first).isValid());
    // Once answered, the next call opens a dialog again.
    const auto next = openFile({{"extensions", QStringList{"qmx"}}});
    // The factory has replaced the pointer by now, so this rejects the second dialog.
    dialog->reject();
    EXPECT_FALSE(answerOf(next).isValid());
}

// The test never rejects the dialog itself: the null answer has to follow from destroying the
// window. Preventing the close first turns the close request into an event, and the recorder is
// set up before that so it cannot miss it.
TEST_F(FileSelectorTest, ThePlayersCloseWhileTheDialogIsOpenClosesTheGameAndCancelsTheDialog)
{
    const QString windowChannel = QStringLiteral("velmoria/window_manager");
    test::EventRecorder windowEvents(messenger, QStringLiteral("velmoria/window_manager/events"));
    test::call(messenger, windowChannel, "show");
    test::call(messenger, windowChannel, "setPreventClose", {{"value", true}});
    const auto outcome = openFile({{"extensions", QStringList{"qmx"}}});
    ASSERT_TRUE(dialog);

    // The close button, as the window system reports it.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        &mainWindow);
    ASSERT_TRUE(windowEvents.waitFor({{"event", "close"}}))
        << "the close request never reached the application";

    // The application's answer to every close.
    test::call(messenger, windowChannel, "destroy");
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_FALSE(answerOf(outcome).isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "the dialog outlives the window";
}

// Clicks and keys are sent before, during and after the dialog, and the counts go 1, 1, 2. The
// first round proves that input arrives at all, without which an unchanged count would mean
// nothing.
TEST_F(FileSelectorTest, TheMainWindowTakesNoInputWhileTheDialogIsOpen)
{
    // An item over the whole window that counts what reaches it.
    struct InputCounter : QQuickItem {
        int presses = 0;
        int keys = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } counter;
    mainWindow.resize(640, 360);
    // This sets the visual parent, not the owner, so the item can live on the stack; it goes
    // before the fixture's window does.
    counter.setParentItem(mainWindow.contentItem());
    counter.setSize(QSizeF(640, 360));
    // An item accepts no mouse buttons by default, and keys go only to the item with active focus,
    // so both are needed for the counts to move.
    counter.setAcceptedMouseButtons(Qt::LeftButton);
    counter.forceActiveFocus();
    mainWindow.show();
    ASSERT_TRUE(test::waitUntil([&] { return mainWindow.isExposed(); }));
    // The events enter where the platform's own do, so Qt's check for a modal window applies;
    // events sent straight to the window would bypass it. Each press is paired with a release, so
    // nothing stays held between rounds.
    const auto clickAndKey = [&] {
        const QPointF at(20, 20);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            &mainWindow, at, mainWindow.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            &mainWindow, at, mainWindow.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
            QEvent::MouseButtonRelease);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            &mainWindow, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            &mainWindow, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    };
    clickAndKey();
    ASSERT_EQ(counter.presses, 1);
    ASSERT_EQ(counter.keys, 1);

    const auto outcome = openFile({{"extensions", QStringList{"qmx"}}});
    ASSERT_TRUE(dialog);
    clickAndKey();
    EXPECT_EQ(counter.presses, 1) << "a click reached the game under the dialog";
    EXPECT_EQ(counter.keys, 1) << "a key reached the game under the dialog";

    dialog->reject();
    answerOf(outcome);
    // The offscreen platform gives the focus back to no window on its own.
    mainWindow.requestActivate();
    // Without active focus the key of the last round would not reach the item, and its count would
    // stay at 1.
    ASSERT_TRUE(test::waitUntil([&] { return counter.hasActiveFocus(); }));
    clickAndKey();
    EXPECT_EQ(counter.presses, 2);
    EXPECT_EQ(counter.keys, 2);
}

TEST_F(FileSelectorTest, ExtensionsAndLabelMakeTheFilter)
{
    // An invalid QVariant stands for an argument that is left out of the call.
    struct Case {
        QVariant extensions;
        QVariant label;
        QString filter;
    };
    // A leading dot or "*." makes no difference: "*.qmx" and "zip" with the label DLC give "DLC
    // (*.qmx *.zip)". Without a label the patterns serve as one, and without extensions the
    // pattern is "*".
    const Case cases[] = {
        {QStringList{".qmx"}, "DLC", "DLC (*.qmx)"},
        {QVariantList{"*.qmx", "zip"}, "DLC", "DLC (*.qmx *.zip)"},
        {QStringList{"qmx"}, {}, "*.qmx (*.qmx)"},
        {QStringList{}, "Any", "Any (*)"},
        {{}, {}, "* (*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        QVariantMap arguments;
        if (c.extensions.isValid())
            arguments.insert("extensions", c.extensions);
        if (c.label.isValid())
            arguments.insert("label", c.label);
        const auto outcome = openFile(arguments);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameFilters(), QStringList{c.filter});
        dialog->reject();
        // The call must be finished before the next case, or that one would be refused as busy.
        answerOf(outcome);
    }
}

TEST_F(FileSelectorTest, TheDialogOpensInTheDownloadsFolderOrTheHomeNotTheWorkingFolder)
{
    const QString working = QDir::currentPath();
    // A Qt file dialog given no folder starts in the working folder, so that is moved to a place
    // the plug-in has no reason to choose.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString expected =
        !downloads.isEmpty() && QDir(downloads).exists() ? downloads : QDir::homePath();
    const auto outcome = openFile({{"extensions", QStringList{"qmx"}}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(expected).absolutePath());
    EXPECT_NE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    dialog->reject();
    answerOf(outcome);
    // The working folder belongs to the whole process, and the temporary one is about to be
    // deleted.
    QDir::setCurrent(working);
}

TEST_F(FileSelectorTest, BadCallsFailWithTheirCode)
{
    struct Case {
        const char* method;
        QVariantMap arguments;
        const char* code;
    };
    // In turn: a string instead of a list, a list holding a number, a label that is a number, and
    // an unknown method.
    const Case cases[] = {
        {"openFile", {{"extensions", "qmx"}}, "invalid_argument"},
        {"openFile", {{"extensions", QVariantList{"qmx", 3}}}, "invalid_argument"},
        {"openFile", {{"label", 7}}, "invalid_argument"},
        {"openFiles", {}, "unimplemented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const auto error =
            test::callError(messenger, "velmoria/file_selector", c.method, c.arguments);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
    }
    // Only the factory sets the pointer, so one check after the loop covers every case.
    EXPECT_TRUE(dialog.isNull()) << "a bad call opened a dialog";
}

} // namespace
} // namespace velmoria
