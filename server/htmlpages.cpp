/*
 * Builds every HTML page of the site as one complete string. Each page opens with PageStart and
 * closes with PageEnd, and its own markup goes between the two. The registration page draws each
 * input through Field, which uses ProblemOf to find that field's problem. Field then ties the hint
 * paragraph and any error paragraph to the input through aria-describedby. The same problems are
 * also listed at the top in an alert, each linking to its field.
 */
#include "htmlpages.h"

#include "accountrules.h"
#include "newsini.h"
#include "pages.h"
#include "staticfiles.h"
#include "utf8text.h"

namespace {

/// The head and the opening of the body shared by every page, large text and a strong
/// focus outline for partially sighted players.
std::string PageStart(const std::string &title) {
    // Only the title is escaped here. The main element opened at the end is closed by PageEnd, so
    // every page must call both.
    return "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           HtmlEscape(title) +
           " - Zidodi Xadrez</title>\n"
           "<style>\n"
           "body { font-family: sans-serif; font-size: 1.25rem; line-height: 1.5;"
           " max-width: 40rem; margin: 1rem auto; padding: 0 1rem; color: #000;"
           " background: #fff; }\n"
           "label { display: block; margin-top: 1rem; font-weight: bold; }\n"
           "input, button { font-size: 1.25rem; padding: 0.3rem; }\n"
           "button { margin-top: 1.5rem; }\n"
           ".erro { color: #900; }\n"
           "#problemas { border: 3px solid #900; padding: 0.5rem 1rem; }\n"
           ":focus { outline: 3px solid #1a5fb4; outline-offset: 2px; }\n"
           "</style>\n</head>\n<body>\n<main>\n";
}

/// The download page's address as the programs open it.
std::string DownloadAddress() {
    // The home page and the done page both link through this one function, so their download links
    // match the address the programs open.
    return std::string(ServerPage::Download) + "?" + ServerPage::DownloadQuery;
}

const char *PageEnd() {
    return "</main>\n</body>\n</html>\n";
}

/// The problem message of one field, or nothing.
const RegistrationForm::Problem *ProblemOf(const RegistrationForm &form, const std::string &field) {
    // Returns the first problem found for the field, so a second problem for the same field
    // appears only in the summary list. The pointer points into form.problems and is valid only
    // while form lives.
    for (const auto &problem : form.problems)
        if (problem.field == field)
            return &problem;
    return nullptr;
}

/// One labelled field; its hint and its problem are read with it through aria-describedby.
std::string Field(const RegistrationForm &form, const std::string &id, const std::string &label,
                  const std::string &type, std::size_t maxLength, const std::string &autocomplete,
                  const std::string &hint, const std::string &value) {
    const auto *problem = ProblemOf(form, id);
    // For id "txtlogin" with a problem, this gives "txtlogin-dica txtlogin-erro", so a screen
    // reader reads the hint and then the problem when the input gets focus.
    std::string describedBy = id + "-dica";
    if (problem)
        describedBy += " " + id + "-erro";
    // The label and hint are inserted as given, and callers pass fixed text. Only the problem
    // message and the typed value are escaped.
    std::string html = "<label for=\"" + id + "\">" + label + "</label>\n";
    html += "<p id=\"" + id + "-dica\">" + hint + "</p>\n";
    if (problem)
        html +=
            "<p id=\"" + id + "-erro\" class=\"erro\">" + HtmlEscape(problem->message) + "</p>\n";
    html += "<input id=\"" + id + "\" name=\"" + id + "\" type=\"" + type + "\" maxlength=\"" +
            std::to_string(maxLength) + "\" autocomplete=\"" + autocomplete +
            "\" required aria-describedby=\"" + describedBy + "\"";
    if (problem)
        html += " aria-invalid=\"true\"";
    // An empty value writes no value attribute at all. Both password fields always pass an empty
    // value, so a typed password is never written back into the page.
    if (!value.empty())
        html += " value=\"" + HtmlEscape(value) + "\"";
    html += ">\n";
    return html;
}

} // namespace

std::string RegistrationPage(const RegistrationForm &form) {
    std::string html = PageStart("Cadastro de jogador");
    html += "<h1>Cadastro de jogador</h1>\n"
            "<p>Crie sua conta para jogar xadrez pela internet com o Zidodi.</p>\n";
    if (!form.problems.empty()) {
        html += "<div id=\"problemas\" role=\"alert\">\n<h2>A conta não foi criada</h2>\n<ul>\n";
        // Each link's href is "#" plus the field id, which is also the input's id given by Field,
        // so following a link moves to that input.
        for (const auto &problem : form.problems)
            html += "<li><a href=\"#" + problem.field + "\">" + HtmlEscape(problem.message) +
                    "</a></li>\n";
        html += "</ul>\n</div>\n";
    }
    // The form posts back to the registration path with the act in the query string, because the
    // POST route answers 404 unless that act matches.
    html += std::string("<form method=\"post\" action=\"") + ServerPage::Registration +
            "?act=" + ServerPage::RegistrationAct + "\" accept-charset=\"utf-8\">\n";
    html += Field(form, "txtlogin", "Login", "text", MaximumLoginLength, "username",
                  "Até 10 letras ou números. É o que você digita para entrar no jogo.", form.login);
    html += Field(form, "txtnome", "Nome", "text", MaximumNameLength, "name",
                  "Como os outros jogadores vão ouvir você na lista.", form.name);
    html += Field(form, "txtpws", "Senha", "password", MaximumPasswordLength, "new-password",
                  "De 4 a 8 caracteres.", "");
    html += Field(form, "txtpws2", "Repita a senha", "password", MaximumPasswordLength,
                  "new-password", "Escreva a mesma senha outra vez.", "");
    html += "<button type=\"submit\">Criar conta</button>\n</form>\n";
    html += PageEnd();
    return html;
}

std::string RegistrationDonePage(const std::string &login, const std::string &name) {
    std::string html = PageStart("Conta criada");
    html += "<h1>Conta criada</h1>\n<p>Bem-vindo, " + HtmlEscape(name) +
            "! Sua conta foi criada.</p>\n"
            "<p>Para jogar, entre com o login <strong>" +
            HtmlEscape(login) +
            "</strong> e a sua senha no navegador ou no programa Zidodi (botão Conectar).</p>\n";
    // Both the name and the login were typed by the player, so both are escaped before they go
    // into the page.
    html += "<ul>\n<li><a href=\"" + std::string(StaticFiles::Prefix) +
            "\">Jogar agora no navegador</a>, com o mesmo login e a mesma senha.</li>\n"
            "<li><a href=\"" +
            DownloadAddress() + "\">Baixar o programa Zidodi para o computador</a>.</li>\n</ul>\n";
    html += PageEnd();
    return html;
}

std::string HomePage() {
    std::string html = PageStart("Início");
    html += "<h1>Zidodi Xadrez</h1>\n"
            "<p>Xadrez pela internet para quem não enxerga ou enxerga pouco: tudo é dito em"
            " português e se joga pelo teclado.</p>\n<ul>\n";
    html += "<li><a href=\"" + std::string(StaticFiles::Prefix) +
            "\">Jogar no navegador</a>, com o seu leitor de tela, sem instalar nada.</li>\n";
    html += std::string("<li><a href=\"") + ServerPage::Registration +
            "?act=" + ServerPage::RegistrationAct +
            "\">Criar uma conta</a>, para jogar com outras pessoas no navegador ou no"
            " programa.</li>\n";
    html += "<li><a href=\"" + DownloadAddress() +
            "\">Baixar o programa Zidodi para o computador</a>.</li>\n</ul>\n";
    html += PageEnd();
    return html;
}

std::string DownloadPage() {
    std::string html = PageStart("Baixar o Zidodi Xadrez");
    // CurrentVersion is inserted without escaping, unlike the values that come from a request.
    html += "<h1>Baixar o Zidodi Xadrez</h1>\n<p>A versão atual do Zidodi Xadrez é a " +
            std::string(CurrentVersion) +
            ".</p>\n"
            "<p>Se o seu programa avisou que há uma versão nova, peça o programa de instalação"
            " ao responsável por este servidor de jogo e instale-o por cima da versão"
            " antiga.</p>\n";
    html += PageEnd();
    return html;
}
