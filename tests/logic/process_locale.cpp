// The logic tests take the process locale from the environment, as the
// program's screens do when they start: run under LC_ALL=pl_PL.UTF-8, every
// case is played as on a Polish desktop, where the C library writes "2,0".
#include <clocale>

namespace selvano::test {
namespace {

[[maybe_unused]] const bool kLocaleFromEnvironment = std::setlocale(LC_ALL, "") != nullptr;

}  // namespace
}  // namespace selvano::test
