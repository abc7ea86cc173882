#pragma once

#include "framework/namespaces.hpp"

// The library's parts each have a namespace of their own, and the library sees all of them.
namespace Halvery::Authentication {

namespace AccountLinking {}
namespace Email {}
namespace Google {}
namespace Jwt {}
namespace Legacy {}
namespace OAuth {}
namespace Plexaro {}
namespace Util {}

using namespace AccountLinking;
using namespace Email;
using namespace Google;
using namespace Jwt;
using namespace Legacy;
using namespace OAuth;
using namespace Plexaro;
using namespace Util;

}  // namespace Halvery::Authentication
