#include "core/model/delay_limit.h"

#include "core/model/leading_integer.h"

namespace vostrel {

bool delayTooLong(std::string_view textForm) { return leadingInteger(textForm, 256).value_or(0) > 255; }

}  // namespace vostrel
