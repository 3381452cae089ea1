#include "PonteMapa.h"

void PonteMapa::NewDirections()
{
    direcoes_.limpar();
    // The fresh object also resets the running step number, so the next route's steps count from 1
    // again.
    direcoes_ = TSimpleDirections();
    atribuicao_.clear();
    emit direcoesLimpas();
}

void PonteMapa::AddWaypoint(const QString& posicao, const QString& endereco, const QString& distancia,
                            const QString& duracao)
{
    direcoes_.adicionarWaypoint({posicao, endereco, distancia, duracao, {}});
}

void PonteMapa::AddStep(const QString& posicao, const QString& descricao, const QString& distancia)
{
    direcoes_.adicionarPasso(posicao, descricao, distancia);
}

void PonteMapa::CopyRight(const QString& texto)
{
    atribuicao_ = texto;
    emit listaPronta();
}

void PonteMapa::Pronto() { emit paginaPronta(); }

void PonteMapa::Concluido() { emit rotaConcluida(); }
