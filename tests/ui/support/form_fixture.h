// A main window over a fresh temporary data folder, a fixed clock, a seeded
// generator and scripted message boxes.
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "core/app_state.h"
#include "core/dates.h"
#include "core/random.h"
#include "scripted_messages.h"
#include "ui/tournament_form.h"

namespace selvano::ui::test {

class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    std::filesystem::path dataDir() const;
    // Copies a file of tests/data into the data folder.
    void copyData(const QString& name) const;

    template <typename T>
    T* find(const QString& name) const {
        return form->findChild<T*>(name);
    }

    QTemporaryDir dir;
    AppState state;
    FixedClock clock;
    SeededRandom random{1};
    ScriptedMessages messages;
    std::unique_ptr<TTournamentForm> form;
};

}  // namespace selvano::ui::test
