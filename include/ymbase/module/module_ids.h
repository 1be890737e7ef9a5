#pragma once
// The identifiers of the suite's sixteen modules and of the one component
// that the modelling module implements. Fixed values of this library's own:
// they never change. Identifiers are compared by value (all 16 bytes).
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>

namespace YM {

YM_API extern const GUID ID_ModuleBaseLib;     // this library
YM_API extern const GUID ID_ModuleGraphics;    // display; answers the SOR graphics queries
YM_API extern const GUID ID_ModuleModelling;   // implements CLSID_ModellingKernel
YM_API extern const GUID ID_ModuleMesh;
YM_API extern const GUID ID_ModuleSections;
YM_API extern const GUID ID_ModuleMeasurement;
YM_API extern const GUID ID_ModuleLabels;
YM_API extern const GUID ID_ModuleScene;
YM_API extern const GUID ID_ModuleViewer;
YM_API extern const GUID ID_ModuleFileIO;
YM_API extern const GUID ID_ModuleCollision;
YM_API extern const GUID ID_ModuleMotion;
YM_API extern const GUID ID_ModuleAlgorithms;
YM_API extern const GUID ID_ModuleCurves;
YM_API extern const GUID ID_ModuleOverlay;
YM_API extern const GUID ID_ModuleApplication;

// The component that the modelling module implements: an interface request
// naming it without a module is routed to ID_ModuleModelling.
YM_API extern const GUID CLSID_ModellingKernel;

} // namespace YM
