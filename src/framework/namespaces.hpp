#pragma once

// The game's namespaces see the engine, the framework and one another. Only the two service libraries,
// `Authentication` and `PaymentService`, are named where they are used.

namespace Engine {}

namespace Ostrell::Tamber {
using namespace Engine;
}

namespace Halvery {

namespace DEVEzaduv {}
namespace Services {}
namespace ThaumerCore {}
namespace Vantrel {}
namespace Zelvora {}

using namespace Ostrell::Tamber;
using namespace DEVEzaduv;
using namespace Services;
using namespace ThaumerCore;
using namespace Vantrel;
using namespace Zelvora;

}  // namespace Halvery
