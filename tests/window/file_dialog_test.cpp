// Open and save dialogs as the program sets them up, answered by the test.
#include "platform/window/window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs answer on the file dialog as soon as it is up.
void AnswerFileDialog(std::function<void(QFileDialog*)> answer) {
    // The dialog appears only inside DoModal's loop, so a timer owned by qApp polls for it every 5
    // ms and outlives this function.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Stopping the timer before answer runs keeps it from firing again during any loop the
            // answer enters; deleteLater frees it once control is back in the event loop.
            poll->deleteLater();
            poll->stop();
            answer(dialog);
        }
    });
    poll->start(5);
}

TEST(FileDialog, SaveOffersTheFilterDefaultNameAndExtension) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string defaultName = folder.filePath("cat_ASCII.txt").toStdString();
    // FALSE makes a save dialog. ".txt" becomes the suffix "txt" without its dot, and each
    // description|pattern pair of the "||"-ended filter string becomes "description (pattern)".
    // OFN_OVERWRITEPROMPT turns on overwrite confirmation.
    CFileDialog dialog(FALSE, ".txt", defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Text File(*.txt)|*.txt||");
    QStringList filters;
    QString suffix;
    QStringList offered;
    bool confirmsOverwrite = false;
    AnswerFileDialog([&](QFileDialog* shown) {
        filters = shown->nameFilters();
        suffix = shown->defaultSuffix();
        offered = shown->selectedFiles();
        confirmsOverwrite = !shown->testOption(QFileDialog::DontConfirmOverwrite);
        // A name without an extension gets the default suffix on accept, which gives art.txt.
        shown->selectFile(folder.filePath("art"));
        QMetaObject::invokeMethod(shown, "accept");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(filters, QStringList{"Text File(*.txt) (*.txt)"});
    EXPECT_EQ(suffix, "txt");
    EXPECT_EQ(offered, QStringList{QString::fromStdString(defaultName)});
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_EQ(dialog.GetPathName(), folder.filePath("art.txt").toStdString());
}

TEST(FileDialog, SeveralFiltersAndNoOverwritePrompt) {
    // Without OFN_OVERWRITEPROMPT, overwrite confirmation is off; three pairs give three name
    // filters.
    CFileDialog dialog(FALSE, ".jpg", "Output.jpg", OFN_HIDEREADONLY,
                       "JPEG(*.jpg)|*.jpg|Bitmap(*.bmp)|*.bmp|GIF(*.gif)|*.gif||");
    QStringList filters;
    bool confirmsOverwrite = true;
    AnswerFileDialog([&](QFileDialog* shown) {
        filters = shown->nameFilters();
        confirmsOverwrite = !shown->testOption(QFileDialog::DontConfirmOverwrite);
        shown->reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(filters,
              (QStringList{"JPEG(*.jpg) (*.jpg)", "Bitmap(*.bmp) (*.bmp)", "GIF(*.gif) (*.gif)"}));
    EXPECT_FALSE(confirmsOverwrite);
    // A cancelled dialog leaves the path name empty.
    EXPECT_EQ(dialog.GetPathName(), "");
}

TEST(FileDialog, OpenListsEveryFileAndReturnsAnExistingOne) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("cat.png");
    QFile(picture).open(QIODevice::WriteOnly);
    // TRUE makes an open dialog, which accepts only an existing file.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    AnswerFileDialog([&](QFileDialog* shown) {
        mode = shown->fileMode();
        shown->setDirectory(folder.path());
        shown->selectFile(picture);
        QMetaObject::invokeMethod(shown, "accept");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.GetPathName(), picture.toStdString());
    // GetFileName gives the name without its folder.
    EXPECT_EQ(dialog.GetFileName(), "cat.png");
}

} // namespace
