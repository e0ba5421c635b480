#include "app/Main.h"

#include "controls/GroupsPanel.h"
#include "widgets/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniProfile.h"
#include "widgets/StringGrid.h"
#include "print/ChartPage.h"
#include "print/PageCanvas.h"
#include "printing/ReportSystem.h"
#include "roster/HeldSeats.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

// The print and seat settings page: the settings files and the printout.

void TForm1::LoadSetting(const QString &path) {
    const settings::Options options = settings::load(path, session.layout(), session.groups(), settingsRead);
    Panel_Groups->refresh();
    Edit_Title->setText(options.title);
    OpenDialog1.setInitialDir(options.folder);
    OpenDialog2.setInitialDir(options.folder2);
    CB_tonari->setChecked(options.neighbourRule);
    SpinBox_Rounds->setValue(options.rounds);
    CheckBox_PrintGroups->setChecked(options.printGroupNumbers);
    CheckBox_PrintGroupList->setChecked(options.printGroupList);
}

void TForm1::SaveSetting(const QString &path) {
    settings::save(path, session.layout(), session.groups(),
                   {Edit_Title->text(), OpenDialog1.initialDir(), OpenDialog2.initialDir(), CB_tonari->isChecked(),
                    SpinBox_Rounds->value(), CheckBox_PrintGroups->isChecked(), CheckBox_PrintGroupList->isChecked()},
                   settingsRead);
}

void TForm1::LoadSettingFile() {
    if (!OpenDialog2.execute())
        return;
    openSettingsFile(OpenDialog2.fileName);
}

void TForm1::openSettingsFile(const QString &file) {
    // A name typed for a file that is not there, or a file that cannot be
    // read, would otherwise empty the layout as if the file held nothing.
    if (const int err = IniProfile(file).readError())
        throw InOutError(err);
    // The roster's seat numbers stay and stand for the opened layout's
    // seats: where that puts students elsewhere, the teacher is asked first.
    if (heldseats::count(session.roster()) > 0) {
        SeatLayout opened;
        SeatGroups openedGroups(opened);
        settings::StoredBytes unused;
        settings::load(file, opened, openedGroups, unused);
        const LayoutChange change(session.roster(), session.layout(), opened, LayoutChange::Follow::Numbers);
        if (change.movesSeats()
            && messageDlg(change.question(), MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}) != MsgButton::Yes)
            return;
    }
    SaveDialog2.fileName = file;
    LoadSetting(file);
    // The names the chart showed stood at the places of the layout before:
    // it shows the opened layout until the next fill.
    session.chart().showLayout(session.layout());
    layoutChanged();
    // The settings dialog starts where the teacher keeps settings files.
    OpenDialog2.setInitialDir(QFileInfo(file).absolutePath());
}

void TForm1::SaveSettingFile() {
    // A name without a folder is the proposal of a save-as the user
    // cancelled, not a place the user chose: ask again.
    if (SaveDialog2.fileName.isEmpty() || QFileInfo(SaveDialog2.fileName).isRelative()) {
        SaveDialog2.setInitialDir(OpenDialog2.initialDir());
        if (!SaveDialog2.execute())
            return;
    }
    SaveSetting(SaveDialog2.fileName);
    OpenDialog2.setInitialDir(QFileInfo(SaveDialog2.fileName).absolutePath());
}

void TForm1::Button3Click() {
    SaveDialog2.fileName = Edit_Title->text();
    SaveDialog2.setInitialDir(OpenDialog2.initialDir());
    if (!SaveDialog2.execute())
        return;
    SaveSettingFile();
}

void TForm1::Button4Click() {
    LoadSettingFile();
}

void TForm1::Button5Click() {
    SaveSettingFile();
}

void TForm1::BitBtn1Click() {
    // A chart of seats that do not fit the layout would show students where
    // no draw put them.
    if (const std::optional<QString> why = heldseats::whyNotPrinted(session.roster(), session.layout())) {
        messageDlg(*why, MsgKind::Error, {MsgButton::Ok});
        return;
    }
    RvSystem1->execute();
}

void TForm1::RvSystem1Print(PageCanvas &sender) {
    // The roster may have been edited since the chart was last filled: the
    // page shows the names it holds now.
    chartpage::compose(sender, Edit_Title->text(), RadioButton1->isChecked(), session.layout(), session.seats(),
                       CheckBox_PrintGroups->isChecked() ? &session.groups() : nullptr);
    if (CheckBox_PrintGroupList->isChecked() && !session.groups().inUse().empty()) {
        sender.newPage();
        chartpage::composeGroupList(sender, Edit_Title->text(), session.groups(), session.seats());
    }
}
