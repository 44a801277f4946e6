// Selvano: a tournament director's desk. Files live in the working directory.
#include <QTimer>
#include <clocale>
#include <ctime>
#include <filesystem>
#include <thread>

#include "app/start_up.h"
#include "core/app_state.h"
#include "core/dates.h"
#include "core/prepared_heap.h"
#include "core/random.h"
#include "ui/application.h"
#include "ui/messages.h"
#include "ui/tournament_form.h"

int main(int argc, char** argv) {
    selvano::ui::SelvanoApplication app(argc, argv);
    // The toolkit has taken the locale from the environment. The logic writes
    // and reads its numbers without it; this keeps any other C library call
    // on the same full stop as well.
    std::setlocale(LC_NUMERIC, "C");

    selvano::AppState state;
    selvano::SystemClock clock;
    selvano::SeededRandom random(static_cast<std::uint32_t>(std::time(nullptr)));
    selvano::ui::DialogMessages messages;
    app.setMessages(&messages);

    selvano::ui::TTournamentForm form(state,
                                      {std::filesystem::current_path(), clock, random, messages});
    messages.setParent(&form);
    form.show();
    // The register is read while the director looks at the main menu; after a
    // save that could not be finished the screens read it themselves.
    if (app.finishInterruptedSave(std::filesystem::current_path()))
        selvano::start_reading_register(std::filesystem::current_path(), state, clock);
    // Once the main menu is up, memory is made ready for the first screen.
    std::jthread heap;
    QTimer::singleShot(0, [&heap] { heap = selvano::platform::prepare_heap(); });
    return app.exec();
}
