#include <benchmark/benchmark.h>

#include "engines/Catalogue.h"

// The rebuild that "Submit" runs before every run, on a full profile.
static void BM_RebuildAllEngines(benchmark::State &state)
{
    SubmitValues v;
    v.Title = "Acme Tools & Hardware";
    v.URL = "http://www.acme.example/index.html";
    v.KeyWords = "tools\r\nhammers\r\nsaws\r\nhardware";
    v.Description = "Fine tools for every trade, shipped worldwide within two days. 100% guaranteed.";
    v.Company = "Acme Tools Inc.";
    v.Email = "jane.doe@acme.example";
    v.First_Name = "Jane";
    v.Last_Name = "Doe";
    v.Street = "1 Main Street";
    v.City = "Springfield";
    v.State = "IL";
    v.Zip = "62701";
    v.Country_ID = "US";
    v.Country = "United States";
    v.Phone = "+1 555 0100";
    v.Fax = "+1 555 0101";
    v.Excite_Lang = "French ";
    v.Excite_Cat = "Small Business ";
    v.Magellan_Lang = "English";
    v.Magellan_Cat = "Shopping ";
    v.WebCraw_Lang = "German";
    v.WebCraw_Cat = "Careers";
    v.Jayde_Cat = "Stores and Malls";
    v.Yellow_Cat = "Business";
    v.Shopping_Cat = "Business/General";
    v.TotalSeek_Cat = "Shopping/Home";
    v.Full_Name = "Jane Doe";
    v.AllDeal_Code = "16";
    v.MSN_Code = "1266052";
    v.whatUseek_Code = "363";
    v.whatUseek_ItemIndex = 17;

    EngineTable engines;
    for (auto _ : state) {
        RebuildEngines(engines, v);
        benchmark::DoNotOptimize(engines);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RebuildAllEngines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
