// Times the platform's binary formatter on the board save of 60 points with 6 parts (the same
// record as bench/nrbf_bench.cpp). Built by bench/compare-formatter.sh with the records of
// tests/nrbf_interop.
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class FormatterBench {
  // Nanoseconds per call, after a warm-up, over at least two seconds.
  static double NsPerCall(Action work) {
    var warm = Stopwatch.StartNew();
    while (warm.ElapsedMilliseconds < 500) work();
    long calls = 0;
    var clock = Stopwatch.StartNew();
    while (clock.ElapsedMilliseconds < 2000) {
      for (int i = 0; i < 16; ++i) work();
      calls += 16;
    }
    return clock.Elapsed.TotalMilliseconds * 1e6 / calls;
  }

  public static int Main() {
    MainSaveLoad board = Interop.BoardOf60Points();
    var formatter = new BinaryFormatter();
    var first = new MemoryStream();
    formatter.Serialize(first, board);
    byte[] bytes = first.ToArray();
    double encode = NsPerCall(() => formatter.Serialize(new MemoryStream(), board));
    double decode = NsPerCall(() => formatter.Deserialize(new MemoryStream(bytes)));
    Console.WriteLine("encode_ns " + encode.ToString("F0", CultureInfo.InvariantCulture));
    Console.WriteLine("decode_ns " + decode.ToString("F0", CultureInfo.InvariantCulture));
    Console.WriteLine("bytes " + bytes.Length);
    return 0;
  }
}
