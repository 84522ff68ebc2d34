/* For writing a plug-in. Its handshake gives it the Core table, which leads to the others, and it calls through them.
 * It has to link against the library only for what no table holds, such as subscribing to notifications.
 *
 *     KSAtom name = VERN_CALL(core, KSAtomFromString)("PDModel");
 *     HFT model = VERN_CALL(core, KSGetHFTByNameAndVersion)(name, kPDModelHFTVersion);
 *     int32_t pages = VERN_CALL(model, PDDocGetNumPages)(doc);
 *
 * vern/tables/ lists what each table holds. */
#ifndef VERN_PLUGIN_H
#define VERN_PLUGIN_H

#include <vern/vern.h>

/* clang-format off */

/* The selectors: kKSRaiseSelector and so on. */
enum {
#define VERN_ENTRY(selector, function) k##function##Selector = selector,
#include <vern/tables/core.def>
#include <vern/tables/kest_support.def>
#include <vern/tables/ovo.def>
#include <vern/tables/pd_model.def>
#undef VERN_ENTRY
};

/* clang-format on */

/* The entry of `table` that holds `function`, with that function's type. */
#define VERN_CALL(table, function) ((__typeof__(function)*)(table)[k##function##Selector])

VERN_BEGIN_C

/* The first stage of the handshake, under the name by which `vern --plugin` finds it. The plug-in defines it. */
VERN_API KSBool VernPlugInMain(uint32_t version, KSExtensionHandshake* handshake);

VERN_END_C

#endif
