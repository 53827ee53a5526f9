#include "tests/road/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

ModalAnswerer::ModalAnswerer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
    m_timer.start(5);
}

void ModalAnswerer::Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        AnswerMessageBox(*box);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        AnswerFileDialog(*dialog);
    }
}

void ModalAnswerer::AnswerMessageBox(QMessageBox& box) {
    if (!box.isVisible()) {
        return;
    }
    messages.push_back(box.text().toStdString());
    // A file dialog that refused its answer is answered again: with the next path, or cancel.
    m_pAnswered = nullptr;
    if (onMessageBox) {
        onMessageBox();
    }
    // Yes confirms the replacement of an existing file; OK closes every other box.
    QAbstractButton* button = box.button(QMessageBox::Yes);
    if (button == nullptr) {
        button = box.button(QMessageBox::Ok);
    }
    button->click();
}

void ModalAnswerer::AnswerFileDialog(QFileDialog& dialog) {
    if (!dialog.isVisible() || m_pAnswered == &dialog) {
        return;
    }
    m_pAnswered = &dialog;
    const QStringList selected = dialog.selectedFiles();
    offered.push_back({selected.isEmpty() ? std::string() : selected.front().toStdString(),
                       dialog.defaultSuffix().toStdString(),
                       dialog.nameFilters().join(";;").toStdString()});
    const std::string path = m_files.empty() ? std::string() : m_files.front();
    if (!m_files.empty()) {
        m_files.pop_front();
    }
    // Answered from the event loop: accepting may open an overwrite question, which this
    // timer could not answer from inside its own tick.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, path] {
            if (path.empty()) {
                dialog.reject();
                return;
            }
            // The folder chosen, then the name typed, as a user does.
            const QFileInfo chosen(QString::fromStdString(path));
            dialog.setDirectory(chosen.absolutePath());
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(chosen.fileName());
            static_cast<QDialog&>(dialog).accept(); // the dialog checks the name itself
        },
        Qt::QueuedConnection);
}
