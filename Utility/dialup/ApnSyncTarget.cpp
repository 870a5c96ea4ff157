/*
 * Builds the default entry from three build constants in OperatorDefaults member order.
 */
#include "dialup/ApnSyncTarget.h"

#include "dialup/OperatorSettings.h"

OperatorDefaults ApnSyncTarget::OperatorDefaultEntry() {
    return {ZR5KA_OPERATOR_DEFAULT_APN, ZR5KA_OPERATOR_DEFAULT_USER,
            ZR5KA_OPERATOR_DEFAULT_PASSWORD};
}
