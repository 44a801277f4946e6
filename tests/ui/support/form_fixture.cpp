/*
 * Builds the main window shared by the screen tests. The members are built in declaration order,
 * so the data folder, state, clock, generator and message script all exist before the body creates
 * the form over them. Presses are set to machine speed before the window is made.
 */
#include "form_fixture.h"

#include <QFile>

#include "machine_clicks.h"

namespace selvano::ui::test {

// Adding 0.5 to the day value of 2026-12-15 fixes the clock half a day into that date.
FormFixture::FormFixture() : clock(date_from_ymd(2026, 12, 15) + 0.5) {
    clickAtMachineSpeed();
    form = std::make_unique<TTournamentForm>(state, Services{dataDir(), clock, random, messages});
    form->show();
}

FormFixture::~FormFixture() = default;

std::filesystem::path FormFixture::dataDir() const {
    return std::filesystem::path(dir.path().toStdString());
}

void FormFixture::copyData(const QString& name) const {
    // The source is looked up under the folder named by SELVANO_TEST_DATA. The copy keeps the same
    // relative name inside the temporary data folder.
    const QString source = qEnvironmentVariable("SELVANO_TEST_DATA") + QLatin1Char('/') + name;
    QFile::copy(source, dir.filePath(name));
}

}  // namespace selvano::ui::test
