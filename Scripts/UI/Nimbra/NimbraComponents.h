// Makes the binding components known to object templates under their own names, so that screens are
// authored as templates in the project's asset folders (never fetched from the network: an expression
// may call any callable a screen publishes).
#pragma once

namespace Nimbra {

// Registers every binding component with the asset store; once per process is enough, again is harmless.
void RegisterTemplateComponents();

}  // namespace Nimbra
