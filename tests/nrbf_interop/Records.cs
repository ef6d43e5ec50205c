// The game's save records as the platform declares them, for the interop test and the benchmark
// comparison. Compile into an assembly named Ravelock (mcs -out:Ravelock.exe) so the library
// record carries the game's module name.
using System;
using System.Collections.Generic;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Orvik.Cref {
[Serializable] public class CrefBaseSaveReference { public string ID; }
[Serializable] public class CrefBOOLSaveReference : CrefBaseSaveReference { public bool Value; }
[Serializable] public class CrefINTSaveReference : CrefBaseSaveReference { public int Value; }
[Serializable] public class CrefLONGSaveReference : CrefBaseSaveReference { public long Value; }
[Serializable] public class CrefULONGSaveReference : CrefBaseSaveReference { public ulong Value; }
[Serializable] public class CrefFLOATSaveReference : CrefBaseSaveReference { public float Value; }
[Serializable] public class CrefDOUBLESaveReference : CrefBaseSaveReference { public double Value; }
[Serializable] public class CrefSTRINGSaveReference : CrefBaseSaveReference { public string Value; }
[Serializable] public class CrefTransformSaveReference : CrefBaseSaveReference {
  public float posX, posY, posZ, rotX, rotY, rotZ, rotW, scaleX, scaleY, scaleZ;
}
}

[Serializable] public class SaveLoadSystem { }

[Serializable] public class PlacementReferences {
  public bool isFull;
  public List<int> gearParts;
  public int ID;
  public PlacementReferences(bool isFull, List<int> gearParts, int id) { this.isFull = isFull; this.gearParts = gearParts; ID = id; }
}

[Serializable] public class MainSaveLoad {
  public int SAVEVERSION = 1;
  public List<PlacementReferences> PlacementReferences;
  public int firstMergeByLevel = 0;
}

[Serializable] public class UnlockerSaveLoad {
  public int SAVEVERSION = 1;
  public List<bool> multiplierUnlockers;
  public List<bool> placementPointUnlockers;
}

namespace Pellion {
[Serializable] public class RemoteConfigObject {
  public event Action OnRemoteConfigsUpdatedEvent;
  public string _key;
  public string _data;
  public RemoteConfigObject(string key, string data) { _key = key; _data = data; }
  public void Raise() { if (OnRemoteConfigsUpdatedEvent != null) OnRemoteConfigsUpdatedEvent(); }
}
[Serializable] public class RemoteConfigContainer {
  public List<RemoteConfigObject> remoteObjects = new List<RemoteConfigObject>();
}
}
