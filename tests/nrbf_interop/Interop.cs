// The save-record cases of tests/save_record_cases.h, built by the same list operations, and the
// platform's binary formatter run over them:
//   mono Ravelock.exe write DIR   writes DIR/<case>.bin for every case
//   mono Ravelock.exe check DIR   reads DIR/<case>.bin (written by our codec), compares each with
//                                 its case, and writes it again to compare the bytes
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Orvik.Cref;
using Pellion;

// A listener of a cache entry's event, so the formatter stores a delegate that is not empty.
[Serializable] public class Subscriber {
  public static void Heard() {}
}

public static class Interop {
  static T Cref<T, V>(string id, V value) where T : CrefBaseSaveReference, new() {
    var r = new T();
    r.ID = id;
    typeof(T).GetField("Value").SetValue(r, value);
    return r;
  }

  static List<int> Parts(int count, int first) {
    var parts = new List<int>();
    for (int k = 0; k < count; ++k) parts.Add((first + k) % 4);
    return parts;
  }

  static string[] RemoteKeys() {
    var k = new List<string> { "Economy", "AdsPeriod" };
    for (int i = 0; i <= 22; ++i) k.Add(string.Intern("GearPart" + i));
    k.Add("GearPartMAIN");
    k.Add("GearUnlockProgress");
    k.Add("GearTable0tutorial");
    for (int i = 1; i <= 11; ++i) k.Add(string.Intern("GearTable" + i));
    k.Add("Upgrade_Add");
    k.Add("Upgrade_Income");
    k.Add("IS_Interval");
    return k.ToArray();
  }

  public static MainSaveLoad BoardOf60Points() {
    var m = new MainSaveLoad();
    m.PlacementReferences = new List<PlacementReferences>();
    for (int i = 0; i < 60; ++i) {
      var parts = new List<int>();
      for (int k = 0; k < 6; ++k) parts.Add((i + k) % 10);
      m.PlacementReferences.Add(new PlacementReferences(true, parts, i));
    }
    m.firstMergeByLevel = 4;
    return m;
  }

  // Equal strings within one record are one shared string, as our writer treats them.
  public static List<KeyValuePair<string, object>> Cases() {
    var c = new List<KeyValuePair<string, object>>();
    Action<string, object> add = (name, value) => c.Add(new KeyValuePair<string, object>(name, value));
    add("cref_bool_true", Cref<CrefBOOLSaveReference, bool>("tutorial", true));
    add("cref_bool_false", Cref<CrefBOOLSaveReference, bool>("", false));
    add("cref_int_min", Cref<CrefINTSaveReference, int>("currentLevelIndex", int.MinValue));
    add("cref_int_max", Cref<CrefINTSaveReference, int>("rndLevelIndex", int.MaxValue));
    add("cref_long_min", Cref<CrefLONGSaveReference, long>("bestScore", long.MinValue));
    add("cref_long_max", Cref<CrefLONGSaveReference, long>("bestScore", long.MaxValue));
    add("cref_ulong_max", Cref<CrefULONGSaveReference, ulong>("money", ulong.MaxValue));
    add("cref_ulong_zero", Cref<CrefULONGSaveReference, ulong>("money", 0));
    add("cref_float_nan", Cref<CrefFLOATSaveReference, float>("money2", float.NaN));
    add("cref_float_inf", Cref<CrefFLOATSaveReference, float>("speed", float.PositiveInfinity));
    add("cref_float_neg_inf", Cref<CrefFLOATSaveReference, float>("speed", float.NegativeInfinity));
    add("cref_float_tiny", Cref<CrefFLOATSaveReference, float>("speed", float.Epsilon));
    add("cref_float_neg_zero", Cref<CrefFLOATSaveReference, float>("speed", -0.0f));
    add("cref_double_nan", Cref<CrefDOUBLESaveReference, double>("income", double.NaN));
    add("cref_double_inf", Cref<CrefDOUBLESaveReference, double>("income", double.PositiveInfinity));
    add("cref_double_neg_inf", Cref<CrefDOUBLESaveReference, double>("income", double.NegativeInfinity));
    add("cref_double_max", Cref<CrefDOUBLESaveReference, double>("income", double.MaxValue));
    add("cref_double_tenth", Cref<CrefDOUBLESaveReference, double>("income", 0.1));
    add("cref_string_empty", Cref<CrefSTRINGSaveReference, string>("playerName", ""));
    add("cref_string_unicode", Cref<CrefSTRINGSaveReference, string>("playerName", "Grüße, 世界 🎉"));
    add("cref_string_long", Cref<CrefSTRINGSaveReference, string>("notes", new string('x', 100000)));
    add("cref_string_same", Cref<CrefSTRINGSaveReference, string>("same", "same"));
    var t = new CrefTransformSaveReference { ID = "cameraTarget", posX = 1.5f, posY = -2.0f, posZ = 1e6f,
      rotX = 0.0f, rotY = 0.7071068f, rotZ = 0.0f, rotW = 0.7071068f, scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f };
    add("cref_transform", t);
    add("save_load_system", new SaveLoadSystem());

    add("main_new", new MainSaveLoad());
    add("main_empty_list", new MainSaveLoad { PlacementReferences = new List<PlacementReferences>() });
    {
      var m = new MainSaveLoad { PlacementReferences = new List<PlacementReferences>() };
      m.PlacementReferences.Add(new PlacementReferences(true, new List<int> { 5 }, 12));
      add("main_one", m);
    }
    {
      var m = new MainSaveLoad { PlacementReferences = new List<PlacementReferences>() };
      for (int p = 0; p < 7; ++p) m.PlacementReferences.Add(new PlacementReferences(p > 0, Parts(p, p), 100 + p));
      m.firstMergeByLevel = 3;
      add("main_board", m);
    }
    {
      var m = new MainSaveLoad { SAVEVERSION = -1, firstMergeByLevel = int.MaxValue, PlacementReferences = new List<PlacementReferences>() };
      var parts = new List<int>();
      foreach (int v in new[] { int.MinValue, int.MaxValue, 0, -1, 7 }) parts.Add(v);
      m.PlacementReferences.Add(new PlacementReferences(true, parts, int.MinValue));
      add("main_extremes", m);
    }
    {
      var m = new MainSaveLoad { PlacementReferences = new List<PlacementReferences>() };
      for (int p = 0; p < 100; ++p) m.PlacementReferences.Add(new PlacementReferences(true, Parts(6, p), p));
      add("main_hundred", m);
    }
    add("main_60x6", BoardOf60Points());

    add("unlocker_new", new UnlockerSaveLoad());
    add("unlocker_empty_lists", new UnlockerSaveLoad { multiplierUnlockers = new List<bool>(), placementPointUnlockers = new List<bool>() });
    {
      var u = new UnlockerSaveLoad { multiplierUnlockers = new List<bool> { true }, placementPointUnlockers = new List<bool> { true, true, false, true, true } };
      u.placementPointUnlockers[1] = false;
      add("unlocker_filled", u);
    }
    {
      var u = new UnlockerSaveLoad { multiplierUnlockers = new List<bool>(), placementPointUnlockers = new List<bool>() };
      for (int i = 0; i < 100; ++i) {
        u.multiplierUnlockers.Add(i % 2 == 0);
        u.placementPointUnlockers.Add(i % 3 == 0);
      }
      add("unlocker_hundred", u);
    }
    {
      var u = new UnlockerSaveLoad { multiplierUnlockers = new List<bool>(), placementPointUnlockers = new List<bool>() };
      u.multiplierUnlockers.Add(true);
      for (int i = 0; i < 2; ++i) u.placementPointUnlockers.Add(true);
      u.placementPointUnlockers[0] = false;
      for (int i = 0; i < 4; ++i) u.placementPointUnlockers.Add(true);
      u.placementPointUnlockers[3] = false;
      add("unlocker_padded", u);
    }

    add("remote_empty", new RemoteConfigContainer());
    {
      var r = new RemoteConfigContainer();
      r.remoteObjects.Add(new RemoteConfigObject("Economy", ""));
      add("remote_one", r);
    }
    {
      var r = new RemoteConfigContainer();
      foreach (string key in RemoteKeys()) r.remoteObjects.Add(new RemoteConfigObject(key, ""));
      add("remote_42", r);
    }
    {
      var r = new RemoteConfigContainer();
      r.remoteObjects.Add(new RemoteConfigObject("GearPart0", "{\"level\": 0, \"name\": \"Zahnrad ⚙\", \"money\": [1, 2, 3]}"));
      r.remoteObjects.Add(new RemoteConfigObject("Upgrade_Add", "[]"));
      add("remote_json", r);
    }
    foreach (int n in new[] { 257, 513 }) {
      var r = new RemoteConfigContainer();
      for (int i = 0; i < n; ++i) r.remoteObjects.Add(new RemoteConfigObject("k" + i, n == 257 ? "d" + i : ""));
      add("remote_" + n, r);
    }
    return c;
  }

  static byte[] Serialize(object o) {
    var ms = new MemoryStream();
    new BinaryFormatter().Serialize(ms, o);
    return ms.ToArray();
  }

  // Field by field, lists with their capacity and version, floats by bit pattern.
  static string Difference(object want, object got, string path) {
    if (want == null || got == null) return want == got ? null : path + ": null on one side";
    if (want.GetType() != got.GetType()) return path + ": type " + got.GetType() + ", expected " + want.GetType();
    Type type = want.GetType();
    if (type == typeof(float)) return BitConverter.DoubleToInt64Bits((float)want) == BitConverter.DoubleToInt64Bits((float)got) ? null : path + ": " + got + " != " + want;
    if (type == typeof(double)) return BitConverter.DoubleToInt64Bits((double)want) == BitConverter.DoubleToInt64Bits((double)got) ? null : path + ": " + got + " != " + want;
    if (type.IsPrimitive || type == typeof(string)) return want.Equals(got) ? null : path + ": " + got + " != " + want;
    if (typeof(Delegate).IsAssignableFrom(type)) return path + ": a delegate was saved";
    if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>)) {
      var w = (IList)want;
      var g = (IList)got;
      int wc = (int)type.GetProperty("Capacity").GetValue(want), gc = (int)type.GetProperty("Capacity").GetValue(got);
      FieldInfo version = type.GetField("_version", BindingFlags.Instance | BindingFlags.NonPublic);
      if (w.Count != g.Count || wc != gc) return path + ": count/capacity " + g.Count + "/" + gc + ", expected " + w.Count + "/" + wc;
      if (version != null && !version.GetValue(want).Equals(version.GetValue(got))) return path + ": version " + version.GetValue(got) + ", expected " + version.GetValue(want);
      for (int i = 0; i < w.Count; ++i) {
        string d = Difference(w[i], g[i], path + "[" + i + "]");
        if (d != null) return d;
      }
      return null;
    }
    for (Type t = type; t != null && t != typeof(object); t = t.BaseType) {
      foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly)) {
        string d = Difference(f.GetValue(want), f.GetValue(got), path + "." + f.Name);
        if (d != null) return d;
      }
    }
    return null;
  }

  public static int Main(string[] args) {
    if (args.Length >= 2 && args[0] == "read") {
      // Files the game wrote: each must deserialize to one of the game's records.
      int bad = 0;
      for (int i = 1; i < args.Length; ++i) {
        try {
          object got = new BinaryFormatter().Deserialize(new MemoryStream(File.ReadAllBytes(args[i])));
          Console.WriteLine("READ " + Path.GetFileName(args[i]) + " " + got.GetType().FullName);
          var board = got as MainSaveLoad;
          if (board != null) {
            bool same = StructuralComparisons.StructuralEqualityComparer.Equals(Serialize(got), File.ReadAllBytes(args[i]));
            Console.WriteLine("MERGES " + board.firstMergeByLevel + " BYTES " + (same ? "SAME" : "DIFFERENT"));
          }
          var unlockers = got as UnlockerSaveLoad;
          if (unlockers != null && unlockers.placementPointUnlockers != null)
            Console.WriteLine("AREAS " + string.Join(" ", unlockers.placementPointUnlockers));
        } catch (Exception e) {
          Console.WriteLine("UNREADABLE " + Path.GetFileName(args[i]) + ": " + e.GetType().Name + ": " + e.Message);
          ++bad;
        }
      }
      return bad == 0 ? 0 : 1;
    }
    if (args.Length == 2 && args[0] == "remote") {
      // A cache the game wrote: its keys and texts (base64 of UTF-8), and whether writing it again
      // gives the same bytes.
      byte[] ours = File.ReadAllBytes(args[1]);
      var c = (Pellion.RemoteConfigContainer)new BinaryFormatter().Deserialize(new MemoryStream(ours));
      foreach (var o in c.remoteObjects)
        Console.WriteLine("ENTRY " + Convert.ToBase64String(Encoding.UTF8.GetBytes(o._key)) + " " +
                          Convert.ToBase64String(Encoding.UTF8.GetBytes(o._data)));
      bool same = StructuralComparisons.StructuralEqualityComparer.Equals(Serialize(c), ours);
      Console.WriteLine(same ? "SAME BYTES" : "DIFFERENT BYTES");
      return same ? 0 : 1;
    }
    if (args.Length == 2 && args[0] == "subscribed") {
      var c = new Pellion.RemoteConfigContainer();
      var o = new Pellion.RemoteConfigObject("Economy", "{}");
      o.OnRemoteConfigsUpdatedEvent += Subscriber.Heard;
      c.remoteObjects.Add(o);
      File.WriteAllBytes(args[1], Serialize(c));
      return 0;
    }
    if (args.Length != 2 || (args[0] != "write" && args[0] != "check")) {
      Console.Error.WriteLine("usage: Ravelock.exe write|check DIR, or read FILE...");
      return 2;
    }
    int failures = 0;
    foreach (var c in Cases()) {
      string path = Path.Combine(args[1], c.Key + ".bin");
      if (args[0] == "write") {
        File.WriteAllBytes(path, Serialize(c.Value));
        continue;
      }
      try {
        byte[] ours = File.ReadAllBytes(path);
        object got = new BinaryFormatter().Deserialize(new MemoryStream(ours));
        string d = Difference(c.Value, got, c.Key);
        if (d == null) {
          byte[] again = Serialize(got);
          if (!StructuralComparisons.StructuralEqualityComparer.Equals(again, ours)) d = c.Key + ": written again, the bytes differ";
        }
        if (d != null) {
          Console.WriteLine("MISMATCH " + d);
          ++failures;
        } else {
          Console.WriteLine("OK " + c.Key);
        }
      } catch (Exception e) {
        Console.WriteLine("MISMATCH " + c.Key + ": " + e.GetType().Name + ": " + e.Message);
        ++failures;
      }
    }
    return failures == 0 ? 0 : 1;
  }
}
