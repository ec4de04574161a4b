/*
 * The program's main window, built from a stored layout and bound by name. FormCreate fills the
 * fields from the settings file beside the program. When file arguments are present, it crops them
 * in a batch that reads the window's fields, then ends the program. Button1Click shows the
 * instructions, saves what the window shows and ends. Leaving sizeX or sizeY clamps its text to an
 * integer from 0 to 2048.
 */
#include "Unit1.h"

#include <cstdint>
#include <vector>

#include "BatchRun.h"
#include "Display.h"
#include "IntegerText.h"
#include "Messages.h"
#include "Process.h"
#include "Settings.h"
#include "TApplication.h"

TsumFrm* sumFrm = nullptr;

namespace {

constexpr std::int32_t kLowestCropSize = 0;
constexpr std::int32_t kHighestCropSize = 2048;

// The settings file beside the program's file, as the application names that file.
std::string SettingsFileOfProgram() { return SettingsFilePathFor(Application->ExeName()); }

// The batch run reads the window's fields afresh for every file it crops.
class TWindowSettings : public TCurrentSettings {
public:
    // Keeps a reference, so the form must outlive this object; RunBatch uses it only within
    // FormCreate.
    explicit TWindowSettings(const TsumFrm& form) : form(form) {}

    TCropTexts CropTexts() const override
    {
        return {form.xx->Text(), form.yy->Text(), form.sizeX->Text(), form.sizeY->Text()};
    }

    TNamingSettings Naming() const override
    {
        return {form.cbNM->Text(), form.cbFT->Text(), form.chkKOMOJI->Checked()};
    }

private:
    const TsumFrm& form;
};

TStoredSettings SettingsShownIn(const TsumFrm& form)
{
    TStoredSettings shown;
    shown.left = form.Left();
    shown.top = form.Top();
    shown.x = form.xx->Text();
    shown.y = form.yy->Text();
    // The stored xx and yy take the sizeX and sizeY texts, while x and y take the xx and yy
    // fields.
    shown.xx = form.sizeX->Text();
    shown.yy = form.sizeY->Text();
    shown.nameBottom = form.cbNM->Text();
    shown.nameTop = form.cbFT->Text();
    shown.komoji = form.chkKOMOJI->Checked();
    return shown;
}

}  // namespace

TsumFrm::TsumFrm() : TForm("Unit1.layout.json")
{
    Publish("Label1", Label1);
    Publish("Label2", Label2);
    Publish("Label3", Label3);
    Publish("Label4", Label4);
    Publish("Label6", Label6);
    Publish("Label7", Label7);
    Publish("xx", xx);
    Publish("yy", yy);
    Publish("sizeX", sizeX);
    Publish("sizeY", sizeY);
    Publish("cbNM", cbNM);
    Publish("cbFT", cbFT);
    Publish("chkKOMOJI", chkKOMOJI);
    Publish("Button1", Button1);
    Publish("FormCreate", &TsumFrm::FormCreate);
    Publish("Button1Click", &TsumFrm::Button1Click);
    Publish("sizeXExit", &TsumFrm::sizeXExit);
    Publish("sizeYExit", &TsumFrm::sizeYExit);
}

void TsumFrm::FormCreate(TObject* /*Sender*/)
{
    const TStoredSettings stored = ReadSettingsFrom(SettingsFileOfProgram(), Left(), Top());
    SetLeft(stored.left);
    SetTop(stored.top);
    xx->SetText(stored.x);
    yy->SetText(stored.y);
    sizeX->SetText(stored.xx);
    sizeY->SetText(stored.yy);
    cbNM->SetText(stored.nameBottom);
    cbFT->SetText(stored.nameTop);
    chkKOMOJI->SetChecked(stored.komoji);

    const std::vector<std::string> files = ProgramArguments();
    if (files.empty())
        return;
    // The program's name goes first, in argv form: the files a and b become {exe, a, b}.
    std::vector<std::string> arguments{Application->ExeName()};
    arguments.insert(arguments.end(), files.begin(), files.end());
    RunBatch(arguments, TWindowSettings(*this), PaletteModeFor(DisplayColorBits()));
    // After a batch the program ends without waiting for input.
    Application->Terminate();
}

void TsumFrm::Button1Click(TObject* /*Sender*/)
{
    Application->ShowMessage(Messages::Instruction());
    // MessageBoxA blocks, so the settings are written only after the message is dismissed.
    WriteSettingsTo(SettingsFileOfProgram(), SettingsShownIn(*this));
    Application->Terminate();
}

void TsumFrm::sizeXExit(TObject* /*Sender*/) { CheckCropSize(*sizeX); }

void TsumFrm::sizeYExit(TObject* /*Sender*/) { CheckCropSize(*sizeY); }

bool TsumFrm::IsIntegerText(const std::string& text) const
{
    return ParseIntegerText(text).has_value();
}

// Text that is not an integer, or is below 0, becomes 0. The upper check then reads the text
// again: "abc" and "-5" become 0, "3000" becomes 2048, and "500" stays.
void TsumFrm::CheckCropSize(TEdit& field) const
{
    if (!IsIntegerText(field.Text()))
        field.SetText(IntToStr(kLowestCropSize));
    else if (StrToInt(field.Text()) < kLowestCropSize)
        field.SetText(IntToStr(kLowestCropSize));
    if (StrToInt(field.Text()) > kHighestCropSize)
        field.SetText(IntToStr(kHighestCropSize));
}
