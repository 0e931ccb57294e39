#pragma once

// Stage 1 with every ordinary enemy at its character's own level values and the boss's HP set
// by its row: the line-up rules that these tests check read both kinds of row. (The sample
// set's own stage 1 sets a new party's weaker values on every row.)
#include <fstream>
#include <string>

inline void writeOwnValueStageOne(const std::string& writableDir)
{
    std::ofstream(writableDir + "resource/csv/stage/stage_1.csv")
        << "chara_id,level,weight,boss,drop_rate,hp,attack,defense,speed\n"
        << "int,int,int,int,float,float,float,float,float\n"
        << "4,1,30,0,5.0,-1.0,-1.0,-1.0,-1.0\n"
        << "5,2,20,0,6.0,-1.0,-1.0,-1.0,-1.0\n"
        << "6,3,10,0,7.0,-1.0,-1.0,-1.0,-1.0\n"
        << "8,6,0,1,0.0,460.0,-1.0,-1.0,-1.0\n";
}
