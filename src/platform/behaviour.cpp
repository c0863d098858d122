/*
 * Turns a method reference into its bound name, throwing std::logic_error when the reference is
 * empty, belongs to another class or is not bound for this type.
 */
#include "platform/behaviour.h"

#include <stdexcept>

namespace tc {

const std::string& Behaviour::boundName(MethodName method) const {
  if (!method) throw std::logic_error("a delayed call without a method on \"" + object().path() + "\"");
  const MethodInfo* m = method.ownedBy(*this) ? typeInfo().findMethod(method.name) : nullptr;
  if (!m)
    throw std::logic_error(typeName() + " on \"" + object().path() + "\" has no bound method \"" + method.name +
                           "\" of its own");
  return m->name;
}

}  // namespace tc
